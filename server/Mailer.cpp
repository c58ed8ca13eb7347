// Mailer: SMTP through libcurl, or one file per mail in the spool folder.
#include "server/Mailer.h"

#include "platform/os/Log.h"

#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server {
namespace {

// Callers put mails into a bounded queue, and one worker thread takes them out in order, builds
// the message text and delivers it. The queue and the stop flag are shared under one mutex, and
// delivery runs outside it, so a slow relay does not block Send. Stopping refuses new mails but
// lets the worker empty the queue before it is joined. A delivery that fails is logged and the
// mail dropped, not tried again.
constexpr std::size_t maxQueued = 256;

// sodium_bin2hex also writes a closing zero byte, so the buffer has one place more than the
// digits, and pop_back removes it: 16 bytes need 33 places and give 32 digits.
std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

struct Upload {
    const std::string& text;
    std::size_t sent = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // `sent` never passes the text's size, so the subtraction cannot wrap. With a 16384-byte
    // buffer, a 20000-byte mail goes out as 16384, then 3616, then 0 bytes, and libcurl takes the
    // 0 as the end of the mail.
    std::size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

bool LoopbackRelay(const std::string& url) {
    auto hostStart = url.find("://");
    if (hostStart == std::string::npos) return false;
    std::string rest = url.substr(hostStart + 3);
    return rest.rfind("127.", 0) == 0 || rest.rfind("localhost", 0) == 0 || rest.rfind("[::1]", 0) == 0;
}

} // namespace

Mailer::Mailer(MailOptions mailOptions) : options(std::move(mailOptions)) {
    // The thread starts in the body, when the mutex, queue and flag that Serve uses are already
    // constructed.
    thread = std::thread([this] { Serve(); });
}

Mailer::~Mailer() {
    Stop();
}

bool Mailer::Send(Mail mail) {
    {
        std::lock_guard lock(mutex);
        // Checked under the same lock that Stop sets the flag under, so a mail accepted here is in
        // the queue before the worker can see it empty and leave.
        if (stopping || queue.size() >= maxQueued) return false;
        queue.push_back(std::move(mail));
    }
    wake.notify_one();
    return true;
}

void Mailer::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The joinable check lets the destructor call this again after an explicit Stop.
    if (thread.joinable()) thread.join();
}

void Mailer::Serve() {
    for (;;) {
        Mail mail;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            // The wait ended with nothing queued, so `stopping` is set. While mails remain, the
            // loop goes on delivering them even after Stop.
            if (queue.empty()) return;
            mail = std::move(queue.front());
            queue.pop_front();
        }
        if (auto sent = Deliver(mail); !sent)
            platform::Log::Error("zarn-server: a mail could not be sent: " + sent.error());
    }
}

std::string Mailer::Message(const Mail& mail) const {
    char date[64];
    std::time_t now = std::time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    // Without an '@', find gives npos, and npos + 1 wraps to 0, so the whole sender text becomes
    // the domain.
    std::string domain = options.from.substr(options.from.find('@') + 1);
    std::string text = "From: Zarn <" + options.from + ">\r\nTo: <" + mail.to +
                       ">\r\nSubject: " + mail.subject + "\r\nDate: " + date + "\r\nMessage-ID: <" +
                       RandomHex(16) + "@" + domain +
                       ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                       "Content-Transfer-Encoding: 8bit\r\n\r\n";
    for (char c : mail.text) {
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    // A text "Hi" gets its missing line end here; an empty text adds nothing, as the headers
    // already end in CR LF.
    if (!text.ends_with("\r\n")) text += "\r\n";
    return text;
}

platform::Status Mailer::Deliver(const Mail& mail) {
    return Spooling() ? Spool(mail) : Relay(mail);
}

platform::Status Mailer::Spool(const Mail& mail) {
    std::error_code error;
    std::filesystem::create_directories(options.spoolDir, error);
    ::chmod(options.spoolDir.c_str(), 0700);
    const std::string name = options.spoolDir + "/" + std::to_string(std::time(nullptr)) + "-" + RandomHex(8);
    const std::string text = Message(mail);
    // Written and synced under a temporary name, then renamed, so a file ending in .eml holds the
    // complete mail. O_EXCL refuses a name that already exists.
    int fd = ::open((name + ".tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return platform::Error{"cannot write to the mail spool " + options.spoolDir};
    bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename((name + ".tmp").c_str(), (name + ".eml").c_str()) != 0)
        return platform::Error{"cannot write to the mail spool " + options.spoolDir};
    return {};
}

platform::Status Mailer::Relay(const Mail& mail) {
    CURL* curl = curl_easy_init();
    if (!curl) return platform::Error{"libcurl cannot start"};
    const std::string text = Message(mail);
    Upload upload{text};
    const std::string from = "<" + options.from + ">", to = "<" + mail.to + ">";
    // libcurl does not copy this list, so it is freed only after the transfer.
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, options.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The mail holds a confirmation link: it crosses the network encrypted, except to a relay on
    // this machine.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, LoopbackRelay(options.smtpUrl) ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    if (!options.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, options.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, options.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // The transfer runs on a worker thread, so libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK)
        return platform::Error{std::string("the relay refused or failed: ") + curl_easy_strerror(rc)};
    return {};
}

} // namespace server
