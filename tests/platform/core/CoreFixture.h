// A fresh engine per test, a journal of who was called when, and a probe component that writes to it.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/os/Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace coretest {

/// Lines of "<frame> <what>", in call order.
inline std::vector<std::string> journal;

inline void Note(const std::string& what) {
    journal.push_back(std::to_string(platform::Time::frameCount()) + " " + what);
}

/// Writes every lifecycle call as "<frame> <tag>.<Method>"; `onUpdate` lets a test act during Update.
struct Probe : platform::Component {
    std::string tag;
    bool quiet = false;
    std::function<void(Probe&)> onUpdate;

    explicit Probe(std::string tag, bool quiet = false) : tag(std::move(tag)), quiet(quiet) {}
    void Write(const char* what) {
        if (!quiet) Note(tag + "." + what);
    }
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationQuit() override { Write("OnApplicationQuit"); }
};

/// A new object named `tag` with a probe of that tag.
inline Probe& Spawn(const std::string& tag, platform::Transform* parent = nullptr) {
    return platform::GameObject::Create(tag, parent).AddComponent<Probe>(tag);
}

/// Every test starts and ends with nothing alive. Frames last 0.02 s (50 per second) and, unless a test
/// changes it, no fixed step ever comes due (fixedDeltaTime 1000 s).
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        journal.clear();
        platform::Time::targetFrameRate = 50;
        platform::Time::fixedDeltaTime = 1000;
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        journal.clear();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::MainLoop::RunFrame();
    }
};

} // namespace coretest
