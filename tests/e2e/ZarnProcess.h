// ZarnProcess: the real zarn binary run from an end-to-end test, offscreen, with what it printed.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace e2etest {

struct ZarnRun {
    int exitCode = -1;
    std::string output; ///< standard output and error together
};

/// Runs `env ENVIRONMENT [AS_USER] zarn ARGS` and waits for it: `environment` is what env(1) takes
/// ("-u DISPLAY SDL_VIDEODRIVER=x11 ZARN_CONTENT_DIR=..."), `asUser` a command that runs the rest as another
/// user ("setpriv --reuid=65534 ..."), or "".
inline ZarnRun RunZarnWith(const std::string& environment, const std::string& args,
                           const std::string& asUser = "") {
    const std::string command =
        "env " + environment + " " + asUser + " " + std::string(ZARN_BIN_DIR) + "/zarn " + args + " 2>&1";
    ZarnRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// Runs `zarn ARGS` (SDL's offscreen video driver) and waits for it.
inline ZarnRun RunZarn(const std::string& args) {
    return RunZarnWith("SDL_VIDEODRIVER=offscreen", args);
}

} // namespace e2etest
