// UiFixture: a fresh engine per test, driven frame by frame through the real main loop on its virtual
// clock (60 frames per second), with input injected per frame and the menus' static state reset.
#pragma once

#include "game/input/EventController.h"
#include "game/ui/BlockerController.h"
#include "game/ui/UIEffect.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

class UiFixture : public ::testing::Test {
public:
    static constexpr int frameRate = 60;

protected:
    void SetUp() override {
        ResetAll();
        platform::Time::targetFrameRate = frameRate;
        platform::MainLoop::pollEvents = [this] {
            platform::Input::BeginFrame();
            if (inject) inject();
            platform::Input::EndFrame(1.0f / frameRate);
        };
    }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        platform::MainLoop::Reset();
        platform::Input::Reset();
        InputUI::EventController::active = true;
        InputUI::EventController::locked = false;
        UIEffect::MouseInput = true;
        BlockerController::main.reset();
        platform::Cursor::SetVisible(true);
    }

    /// Runs n frames; `inject` (when set) adds input at the start of each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::MainLoop::RunFrame();
    }

    /// A new UI object (with a RectTransform) under `parent`.
    static platform::GameObject& Ui(const std::string& name, platform::Transform* parent = nullptr) {
        return platform::GameObject::Create<platform::RectTransform>(name, parent);
    }

    std::function<void()> inject;
};

} // namespace uitest
