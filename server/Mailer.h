// Mailer: account mails (password-reset confirmations), sent on a thread of their own through an SMTP
// relay (libcurl), or written to a spool folder when no relay is configured.
#pragma once

#include "platform/core/Result.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace server {

struct MailOptions {
    std::string smtpUrl; ///< smtp://host:587 (STARTTLS required) or smtps://host:465; "" = spool
    std::string from;    ///< the sender's address
    std::string user;    ///< relay login, if it wants one (from the environment, never logged)
    std::string password;
    std::string spoolDir; ///< where mails go without a relay: one file each, readable by the owner
};

struct Mail {
    std::string to; ///< a checked address (IsEmail): no line breaks, no brackets
    std::string subject;
    std::string text; ///< lines separated by "\n"
};

class Mailer {
public:
    explicit Mailer(MailOptions options);
    ~Mailer();
    Mailer(const Mailer&) = delete;
    Mailer& operator=(const Mailer&) = delete;

    /// Whether mails go to the spool folder (the reply to the player says where to look either way).
    bool Spooling() const { return options.smtpUrl.empty(); }
    /// Queues the mail; false when too many are waiting (the relay is slow or down).
    bool Send(Mail mail);
    /// Sends what is queued and stops the thread.
    void Stop();

    /// The whole message as it goes out: headers, a blank line, the text, lines ended by CR LF.
    std::string Message(const Mail& mail) const;

private:
    void Serve();
    platform::Status Deliver(const Mail& mail);
    platform::Status Spool(const Mail& mail);
    platform::Status Relay(const Mail& mail);

    MailOptions options;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Mail> queue;
    bool stopping = false;
    std::thread thread;
};

} // namespace server
