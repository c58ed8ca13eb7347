// A test's frame of input: the events of the frame between BeginFrame and EndFrame, on a fresh input
// state with the game's axes and a 1920 x 1080 screen (16:9).
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <functional>
#include <gtest/gtest.h>

namespace inputtest {

class InputFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        platform::Input::Reset();
        ASSERT_TRUE(platform::Input::LoadDefaultAxes().ok());
        Screen(1920, 1080);
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::Input::Reset();
        platform::Screen::Reset();
    }
    static void Screen(int width, int height) {
        platform::Screen::width = width;
        platform::Screen::height = height;
    }
    /// One frame of input with `events`.
    static void Events(const std::function<void()>& events = {}) {
        platform::Input::BeginFrame();
        if (events) events();
        platform::Input::EndFrame(1.0f / 60);
    }
};

} // namespace inputtest
