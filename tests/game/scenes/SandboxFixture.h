// SandboxFixture: the UI sandbox scene loaded on a fresh engine and driven frame by frame with injected
// keys, mouse clicks and touches, in the look sheet's coordinates (1920 x 1080 on a 1280 x 720 screen).
#pragma once

#include "game/core/Info.h"
#include "game/core/Scene.h"
#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/scenes/SandboxScenes.h"
#include "game/ui/Toast.h"
#include "game/ui/look/LookSprites.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/UiFixture.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sandboxtest {

using platform::KeyCode;

class SandboxFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        // The menu stores what the player changes: a store of its own in a temporary folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "zarn-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        platform::Paths::SetDataDir(dir.string());
        platform::PlayerPrefs::Close();
        ASSERT_TRUE(platform::PlayerPrefs::Open(platform::Paths::prefsFile()).ok());
        StartEngine();
    }

    void StartEngine() {
        UiFixture::SetUp();
        Scene::Reset(); // every test starts as a launch does: on the first scene
        Info::Reset();
        ASSERT_TRUE(platform::Input::LoadDefaultAxes().ok());
        ASSERT_TRUE(platform::Font::LoadDefaults().ok());
        inject = [this] {
            if (script.empty()) return;
            auto step = std::move(script.front());
            script.pop_front();
            if (step) step();
        };
    }

    void TearDown() override {
        UiFixture::TearDown();
        platform::Screen::Reset();
        platform::PlayerPrefs::Close();
        platform::Paths::SetDataDir("");
        std::filesystem::remove_all(dir);
    }

    /// A fresh engine in the middle of a test (several sandboxes one after the other).
    void MainLoopReset() {
        ResetAll();
        StartEngine();
    }
    /// Loads the sandbox `name` and runs until its start screens are open and the navigator's grid is built.
    void Open(const std::string& name) {
        ASSERT_TRUE(LoadSandbox(name).ok()) << name;
        Frames(4);
    }

    /// Runs the queued input, one step per frame, then a few quiet frames (grids rebuild at frame ends).
    void Play(std::vector<std::function<void()>> steps, int quietFrames = 3) {
        for (auto& s : steps)
            script.push_back(std::move(s));
        Frames(int(steps.size()) + quietFrames);
    }
    /// A key pressed for one frame.
    void Key(KeyCode key) {
        Play({[key] { platform::Input::InjectKey(key, true); },
              [key] { platform::Input::InjectKey(key, false); }});
    }
    /// Screen pixels (y up) of a look-sheet point.
    static platform::Vector2 Screen(float x, float y) { return {x * 2 / 3.0f, 720 - y * 2 / 3.0f}; }
    /// The mouse moves to the point, presses and releases there.
    void Click(float x, float y) {
        const platform::Vector2 p = Screen(x, y);
        Play({[p] { platform::Input::InjectMouseMove(p); },
              [] { platform::Input::InjectMouseButton(0, true); },
              [] { platform::Input::InjectMouseButton(0, false); }});
    }
    /// A finger touches the point and lifts.
    void Tap(float x, float y) {
        const platform::Vector2 p = Screen(x, y);
        Play({[p] { platform::Input::InjectTouch(7, p, platform::TouchPhase::Began); },
              [p] { platform::Input::InjectTouch(7, p, platform::TouchPhase::Ended); }});
    }

    /// The window the navigator is on (the top popup, else the top screen), by its template's name.
    static std::string Page() {
        platform::GameObject* page = InputUI::EventController::CurrentPage();
        return page ? page->name : "none";
    }
    static platform::GameObject* PageObject() { return InputUI::EventController::CurrentPage(); }
    /// The object the keyboard focus is on.
    static std::string Focus() {
        InputUI::AxisInput* navigator = InputUI::EventController::GetAxisInput();
        platform::Image* image = navigator ? navigator->SelectedImage() : nullptr;
        return image ? image->gameObject().name : "none";
    }
    /// Objects under `root` that show a highlighted look.
    static std::vector<std::string> Highlighted(const platform::GameObject& root) {
        std::vector<std::string> out;
        for (platform::Image* image : root.GetComponentsInChildren<platform::Image>())
            if (image->sprite && image->sprite->name.ends_with(":hi"))
                out.push_back(image->gameObject().name);
        return out;
    }
    /// The first object named `name` under `root` (inactive ones too), or null.
    static platform::GameObject* Find(const platform::GameObject& root, const std::string& name) {
        for (platform::RectTransform* t : root.GetComponentsInChildren<platform::RectTransform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    /// Whether some active text under `root` reads `text`.
    static bool Shows(const platform::GameObject& root, const std::string& text) {
        for (platform::Text* t : root.GetComponentsInChildren<platform::Text>())
            if (t->text == text) return true;
        return false;
    }
    static std::string ToastText() {
        Toast* toast = Toast::Main();
        return toast && toast->text ? toast->text->text : "";
    }
    static float ToastAlpha() {
        Toast* toast = Toast::Main();
        return toast && toast->canvasGroup ? toast->canvasGroup->alpha : 0;
    }

    std::deque<std::function<void()>> script;
    std::filesystem::path dir;
};

} // namespace sandboxtest
