// OffscreenUITest: a UI test with one offscreen 1280x720 window (and the UI fonts) per test suite.
#pragma once

#include "UIFixture.h"
#include "platform/app/Window.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIRenderer.h"

#include <memory>
#include <string>

namespace uitest {

class OffscreenUITest : public UITest {
protected:
    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.vsync = VsyncMode::Off;
        settings.videoDriver = "offscreen";
        auto made = Window::Create(settings);
        if (made)
            window = std::move(*made);
        else
            failure = made.error();
        if (Status fonts = Font::LoadDefaults(); !fonts) failure = fonts.error();
    }
    static void TearDownTestSuite() {
        UIRenderer::ReleaseGpuResources();
        window.reset();
    }

    static inline std::unique_ptr<Window> window;
    static inline std::string failure; ///< why the window or the fonts could not be had
};

} // namespace uitest
