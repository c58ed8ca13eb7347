// Start-up of the real program to the main menu's first interactive frame, headless on the offscreen
// (software) GL context: each iteration starts `zarn --headless --frames N` on a profile past its first
// starts and waits for it to end. The menu scene is loaded at the end of frame 1, the main window opens in
// frame 2 and the navigator's grid is built at the end of that frame, so frame 3 is the first one a key
// moves through; N = 1 is the start-up alone (content, window, GL, fonts), N = 3 the menu's first
// interactive frame. Both include the orderly quit (the profile's writes at quit), so they are upper
// bounds. The aim for N = 3 is at most 0.35 s.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Command(const fs::path& profile, int frames) {
    return std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ") + ZARN_BIN_DIR +
           "/zarn --headless --window 1280x720 --frames " + std::to_string(frames) + " --data-dir " +
           profile.string() + " > /dev/null 2>&1";
}

/// A profile past the first starts (quality, controls and sign-in offers), made once.
const fs::path& Profile() {
    static const fs::path profile = [] {
        const fs::path dir = fs::temp_directory_path() / ("zarn-startup-bench-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (int run = 0; run < 3; ++run)
            if (std::system(Command(dir, 3).c_str()) != 0) {
                std::fprintf(stderr, "zarn did not run: %s\n", Command(dir, 3).c_str());
                std::exit(1);
            }
        std::atexit([] { fs::remove_all(Profile()); });
        return dir;
    }();
    return profile;
}

void BM_StartupToMenu(benchmark::State& state) {
    const std::string command = Command(Profile(), int(state.range(0)));
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("zarn failed");
    state.SetLabel(state.range(0) == 1 ? "first frame" : "main menu interactive");
}
BENCHMARK(BM_StartupToMenu)->Arg(1)->Arg(3)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
