// MainLoop: the quit sequence (after the current frame: OnApplicationQuit to every live component, then
// the scenes torn down), frame limits, and Reset to a clean start.
#include "platform/app/MainLoop.h"

#include "platform/core/Core.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string> journal;

struct Saver : Component {
    std::string tag;
    bool quitOnUpdate = false;
    explicit Saver(std::string tag) : tag(std::move(tag)) {}
    void Update() override {
        if (quitOnUpdate) MainLoop::RequestQuit();
    }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnApplicationQuit() override { journal.push_back(tag + ".OnApplicationQuit"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainLoop::Reset();
        journal.clear();
    }
    void TearDown() override { MainLoop::Reset(); }
};

} // namespace

TEST_F(MainLoopTest, QuitFinishesTheFrameThenTellsEveryComponent) {
    SceneManager::RegisterScene(0, "Menu", [](Scene&) {
        GameObject::Create("menu").AddComponent<Saver>("menu").quitOnUpdate = true;
        GameObject::Create("idle").AddComponent<Saver>("disabled").SetEnabled(false); // awake: hears it too
    });
    GameObject& controller = GameObject::Create("controller");
    controller.AddComponent<Saver>("controller");
    Object::DontDestroyOnLoad(controller);
    ASSERT_TRUE(SceneManager::LoadScene(0));

    MainLoop::render = [] { journal.push_back("render"); };
    EXPECT_TRUE(MainLoop::RunFrame()); // loads the menu
    journal.clear();
    EXPECT_FALSE(MainLoop::RunFrame()); // the menu asks to quit in Update
    EXPECT_TRUE(MainLoop::hasQuit());
    EXPECT_EQ(journal, (std::vector<std::string>{"controller.LateUpdate", "menu.LateUpdate",
                                                 "render", // the frame ends first
                                                 "controller.OnApplicationQuit", "menu.OnApplicationQuit",
                                                 "disabled.OnApplicationQuit", // creation order
                                                 "menu.OnDestroy", "disabled.OnDestroy",
                                                 "controller.OnDestroy"})); // kept ones last
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_FALSE(MainLoop::RunFrame()); // nothing runs after the quit
}

TEST_F(MainLoopTest, RunStopsAfterMaxFramesInOrder) {
    GameObject::Create("a").AddComponent<Saver>("a");
    int presented = 0;
    MainLoop::present = [&] { ++presented; };
    EXPECT_EQ(MainLoop::Run(3), 3);
    EXPECT_EQ(presented, 3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(journal.back(), "a.OnDestroy");
    EXPECT_EQ(journal[journal.size() - 2], "a.OnApplicationQuit");
}

TEST_F(MainLoopTest, ResetStartsAfresh) {
    SceneManager::RegisterScene(0, "Menu", nullptr);
    Ref<GameObject> a = GameObject::Create("a");
    Time::timeScale = 0.5f;
    MainLoop::pollEvents = [] { journal.push_back("poll"); };
    MainLoop::Run(2);
    MainLoop::Reset();
    EXPECT_FALSE(a);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FALSE(MainLoop::hasQuit());
    EXPECT_FALSE(SceneManager::LoadScene(0)); // the registry is empty again
    journal.clear();
    EXPECT_TRUE(MainLoop::RunFrame());
    EXPECT_TRUE(journal.empty());                          // hooks are cleared
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60); // uncapped headless frames
}

TEST_F(MainLoopTest, RealClockPacesToTheTargetFrameRate) {
    MainLoop::clock = MainLoop::Clock::Real;
    Time::targetFrameRate = 100;
    MainLoop::Run(5);
    // Five frames at 100 fps take at least the four waits between them.
    EXPECT_GE(Time::realtimeSinceStartup(), 0.04 - 1e-3);
    EXPECT_GT(Time::unscaledTime(), 0.0f);
}
