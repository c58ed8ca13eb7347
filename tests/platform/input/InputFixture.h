// InputFixture: a clean Input per test, one-call frames and throw-away configuration files.
#pragma once

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace platform::test {

class InputFixture : public ::testing::Test {
protected:
    static constexpr float frameTime = 1.0f / 60.0f;

    void SetUp() override {
        Input::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Input::Reset();
        std::filesystem::remove_all(folder);
    }

    /// One frame: whatever `events` injects, then the frame's end over `seconds`.
    static void Frame(const std::function<void()>& events = {}, float seconds = frameTime) {
        Input::BeginFrame();
        if (events) events();
        Input::EndFrame(seconds);
    }

    /// Writes `text` to a file of this test's own folder and gives its path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    /// Loads axes from `json`; the test fails when they do not load.
    void LoadAxesText(const std::string& json) {
        const Status status = Input::LoadAxes(WriteFile("axes.json", json));
        ASSERT_TRUE(status.ok()) << status.error();
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zarn-input-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

} // namespace platform::test
