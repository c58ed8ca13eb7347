// TourRun: the real zarn binary started on a tour (`zarn --tour`) from a test, its standard error read
// line by line as it comes, and the process killed when the test says; plus what its tour lines said the
// game had shown as earned, and the same facts read back from `zarn profile`.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2etest {

/// One started program with its output (standard output and error together) in lines.
class TourRun {
public:
    TourRun(const TourRun&) = delete;
    TourRun& operator=(const TourRun&) = delete;
    /// Starts `zarn ARGS...` (offscreen video).
    explicit TourRun(const std::vector<std::string>& args) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], 1);
            dup2(pipeFds[1], 2);
            close(pipeFds[0]);
            close(pipeFds[1]);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            const std::string program = std::string(ZARN_BIN_DIR) + "/zarn";
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        out = pipeFds[0];
    }
    ~TourRun() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            Wait();
        }
        if (out >= 0) close(out);
    }

    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    /// Reads lines until one matches `pattern` (returned) or `seconds` pass or the program ends (nothing).
    std::optional<std::string> WaitFor(const std::regex& pattern, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            while (next < lines.size())
                if (std::regex_search(lines[next++], pattern)) return lines[next - 1];
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(int(left.count()))) return std::nullopt;
        }
    }
    /// Reads whatever comes for `milliseconds` (or until the program ends).
    void Linger(int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(int(left.count()))) return;
        }
    }
    /// Sends `signal` to the program.
    void Signal(int signal) const {
        if (pid > 0 && !reaped) kill(pid, signal);
    }
    /// Waits for the program to end, reading the rest of its output; the exit status (waitpid's).
    int Wait() {
        while (ReadSome(1000)) {
        }
        int status = 0;
        if (pid > 0 && !reaped) waitpid(pid, &status, 0);
        reaped = true;
        return status;
    }
    /// Every complete line so far.
    const std::vector<std::string>& Lines() const { return lines; }
    /// When each line was read, in seconds since the start.
    const std::vector<double>& Times() const { return times; }
    std::string Text() const {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

private:
    /// One read (waiting up to `milliseconds`); false once the output has ended.
    bool ReadSome(int milliseconds) {
        if (out < 0) return false;
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(out, buffer, sizeof buffer);
        if (n <= 0) {
            close(out);
            out = -1;
            if (!partial.empty()) lines.push_back(partial), partial.clear();
            return false;
        }
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n')
                lines.push_back(partial), partial.clear(), times.push_back(now);
            else
                partial += buffer[i];
        }
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    bool reaped = false;
    std::vector<std::string> lines;
    std::vector<double> times;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string partial;
    std::size_t next = 0;
};

/// One section's best as the game showed it or as the profile holds it.
struct SectionHeld {
    int record = 0;        ///< best score, game-time ms (0: none)
    int medals = 0;        ///< how many of the four
    int ghost = 0;         ///< the own ghost's score (0: none)
    std::string file;      ///< the section's file name (AuberonDA), from the race's finish line
};

/// What is earned: experience, the sections, the speed unit (-1: not known).
struct Earned {
    int exp = 0;
    std::map<std::string, SectionHeld> sections; ///< by "0:down:A"
    int measureUnit = -1;
    /// A change the tour was making when it was killed (the "changing" line without its "changed"): the
    /// store may hold this value as well as the one before (-1: none).
    int measureUnitChanging = -1;

    /// Takes in the tour's lines (and the race lines before its summaries): the best of everything shown.
    void Add(const std::vector<std::string>& lines) {
        static const std::regex finish("race: ([A-Za-z]+) finished in");
        static const std::regex summary(
            "tour: summary shown ([0-9]:(down|up):[ABCF]) time \\S+ score [0-9]+ record ([0-9]+) medals ([0-4]) exp "
            "([0-9]+) ghost ([0-9]+)");
        static const std::regex settings("tour: settings changed MeasureUnit ([0-9]+)");
        static const std::regex changing("tour: settings changing MeasureUnit ([0-9]+)");
        std::string lastFile;
        std::smatch m;
        for (const std::string& line : lines) {
            if (std::regex_search(line, m, finish)) lastFile = m[1];
            if (std::regex_search(line, m, changing)) measureUnitChanging = std::stoi(m[1]);
            if (std::regex_search(line, m, settings)) measureUnit = std::stoi(m[1]), measureUnitChanging = -1;
            if (!std::regex_search(line, m, summary)) continue;
            SectionHeld& s = sections[m[1]];
            const int record = std::stoi(m[3]), ghost = std::stoi(m[6]);
            s.record = s.record == 0 ? record : std::min(s.record, record);
            s.medals = std::max(s.medals, std::stoi(m[4]));
            s.ghost = s.ghost == 0 ? ghost : std::min(s.ghost, ghost);
            if (!lastFile.empty()) s.file = lastFile;
            exp = std::max(exp, std::stoi(m[5]));
        }
    }

    /// The same facts from `zarn profile`'s text.
    static Earned FromProfile(const std::string& text) {
        Earned held;
        std::smatch m;
        if (std::regex_search(text, m, std::regex("Progress: experience ([0-9]+)"))) held.exp = std::stoi(m[1]);
        if (std::regex_search(text, m, std::regex("MeasureUnit +([0-9]+)"))) held.measureUnit = std::stoi(m[1]);
        static const std::regex best("map ([0-8]) (downhill|uphill) (A|B|C|full route): best ([0-9]+) ms of game "
                                     "time, medals([a-z ]*)");
        static const std::regex ghost("map ([0-8]) (downhill|uphill) (A|B|C|full route): ([0-9]+) ms of game time\n");
        auto key = [](const std::smatch& k) {
            const std::string section = k[3] == "full route" ? "F" : std::string(k[3]);
            return std::string(k[1]) + (k[2] == "downhill" ? ":down:" : ":up:") + section;
        };
        for (std::sregex_iterator it(text.begin(), text.end(), best), end; it != end; ++it) {
            SectionHeld& s = held.sections[key(*it)];
            s.record = std::stoi((*it)[4]);
            const std::string medals = (*it)[5];
            for (const char* name : {"bronze", "silver", "gold", "platinum"})
                if (medals.find(name) != std::string::npos) ++s.medals;
        }
        const std::size_t own = text.find("GhostTime: own ghosts");
        if (own != std::string::npos) {
            const std::string ghosts = text.substr(own);
            for (std::sregex_iterator it(ghosts.begin(), ghosts.end(), ghost), end; it != end; ++it)
                held.sections[key(*it)].ghost = std::stoi((*it)[4]);
        }
        return held;
    }
};

} // namespace e2etest
