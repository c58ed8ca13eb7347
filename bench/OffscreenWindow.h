// The window every drawing benchmark measures in: 1280x720, vsync off, offscreen unless SDL_VIDEODRIVER
// names another driver. A machine without GL ends the benchmark with the reason.
#pragma once

#include "platform/app/Window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zarn::bench {

inline std::unique_ptr<platform::Window> OpenOffscreenWindow() {
    platform::WindowSettings settings;
    settings.vsync = platform::VsyncMode::Off;
    settings.videoDriver = std::getenv("SDL_VIDEODRIVER") ? "" : "offscreen";
    auto made = platform::Window::Create(settings);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        std::exit(1);
    }
    return std::move(*made);
}

} // namespace zarn::bench
