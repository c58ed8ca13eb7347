// Routines: when each wait resumes, nesting, and that a routine never runs after its owner is gone or
// deactivated (and its coroutine frames are freed, nested ones included).
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

namespace {

/// Where the frame is: set by the hooks and by a marker component that updates first.
std::string phase;

// Routines waiting for the next frame resume after the Updates, so by then this has replaced the
// phase left over from the previous frame's render.
struct PhaseMarker : Component {
    void Update() override { phase = "update"; }
};

// Each hook runs just before the resume point it names: physicsCallbacks before fixed-update
// waits, render before end-of-frame waits. Call it after MainLoop::Reset and before creating the
// host, so that the marker updates first.
void InstallPhaseHooks() {
    MainLoop::physicsCallbacks = [] { phase = "fixed"; };
    MainLoop::render = [] { phase = "render"; };
    GameObject::Create("marker").AddComponent<PhaseMarker>();
}

/// Counts coroutine frames freed: a local of this type dies with its frame.
int framesFreed = 0;
struct FrameSentinel {
    ~FrameSentinel() { ++framesFreed; }
};

struct Host : Component {};

// Child(2) resumes in frames 1 and 2 and writes its note in frame 2. With 0 it would finish
// without waiting.
Routine Child(int frames) {
    // Declared before the first wait, so it is counted whether the routine finishes or its frame
    // is destroyed while suspended.
    FrameSentinel sentinel;
    for (int i = 0; i < frames; ++i)
        co_await WaitForNextFrame{};
    Note("child.done");
}

// Continues in the same frame in which the child finishes, without a wait of its own in between.
Routine Parent(int childFrames) {
    FrameSentinel sentinel;
    co_await Child(childFrames);
    Note("parent.after");
}

} // namespace

using RoutineTest = CoreTest;

TEST_F(RoutineTest, EachWaitResumesWhereItShould) {
    bool flag = false;
    struct Case {
        const char* name;
        std::function<Routine()> make;
        // Scales the clock that WaitForSeconds uses. At speed 1, 0.05 s is passed in frame 3 (0.06
        // s); at half speed each frame adds 0.01 s, so frame 5 gets there. The real-time wait
        // stays at frame 3.
        float timeScale;
        const char* resumes; ///< "<frame>:<phase>" of the resume; frames last 0.02 s
    } cases[] = {
        {"next frame", []() -> Routine { co_await WaitForNextFrame{}; }, 1, "1:update"},
        {"fixed update", []() -> Routine { co_await WaitForFixedUpdate{}; }, 1, "1:fixed"},
        {"end of frame", []() -> Routine { co_await WaitForEndOfFrame{}; }, 1, "1:render"},
        {"0.05 scaled s", []() -> Routine { co_await WaitForSeconds{0.05f}; }, 1, "3:update"},
        {"0.05 scaled s at half speed", []() -> Routine { co_await WaitForSeconds{0.05f}; }, 0.5f,
         "5:update"},
        {"0.05 real s at half speed", []() -> Routine { co_await WaitForSecondsRealtime{0.05f}; }, 0.5f,
         "3:update"},
        {"zero seconds still waits a frame", []() -> Routine { co_await WaitForSeconds{0}; }, 1, "1:update"},
        {"until a flag set in frame 2",
         [&flag]() -> Routine { co_await WaitUntil{[&flag] { return flag; }}; }, 1, "2:update"},
        {"while a flag is clear", [&flag]() -> Routine { co_await WaitWhile{[&flag] { return !flag; }}; }, 1,
         "2:update"},
        {"until something already true: no wait",
         []() -> Routine { co_await WaitUntil{[] { return true; }}; }, 1, "0:setup"},
    };
    for (const auto& c : cases) {
        // All cases share one test, so each must wipe the engine and repeat the settings that
        // SetUp would otherwise make. The fixed step is 0.02 s here so that a fixed-update wait
        // comes due in frame 1.
        MainLoop::Reset();
        Time::targetFrameRate = 50;
        Time::fixedDeltaTime = 0.02f;
        Time::timeScale = c.timeScale;
        InstallPhaseHooks();
        flag = false;
        // Stays in place until a frame runs, so a routine that never suspends reports "0:setup"
        // from inside StartRoutine.
        phase = "setup";
        std::string resumed;
        Host& host = GameObject::Create("host").AddComponent<Host>();
        // `make` is taken by value on purpose: a lambda coroutine reads its captures through the
        // closure object, and the copy in this coroutine's frame keeps that object alive while the
        // inner routine waits.
        auto wrapper = [](std::function<Routine()> make, std::string* out) -> Routine {
            co_await make();
            *out = std::to_string(Time::frameCount()) + ":" + phase;
        };
        host.StartRoutine(wrapper(c.make, &resumed));
        // The latest expected resume is in frame 5. A routine that has not resumed after six
        // leaves `resumed` empty, and the comparison fails.
        for (int frame = 1; frame <= 6 && resumed.empty(); ++frame) {
            // Set before frame 2 runs, so both flag waits see it in that frame's check.
            if (frame == 2) flag = true;
            MainLoop::RunFrame();
        }
        EXPECT_EQ(resumed, c.resumes) << c.name;
    }
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToCompletion) {
    // The counter is global and keeps its value between tests.
    framesFreed = 0;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    host.StartRoutine(Parent(2));
    // The work ends in frame 2; the third frame would expose anything that ran again.
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"2 child.done", "2 parent.after"}));
    EXPECT_EQ(framesFreed, 2);
}

TEST_F(RoutineTest, GoneOrInactiveOwnersNeverResume) {
    struct Case {
        const char* name;
        std::function<void(Host&)> stop;
    } cases[] = {
        {"object destroyed", [](Host& h) { Object::Destroy(&h.gameObject()); }},
        {"component destroyed", [](Host& h) { Object::Destroy(&h); }},
        {"object destroyed at once", [](Host& h) { Object::DestroyImmediate(&h.gameObject()); }},
        {"object deactivated, then activated again",
         [](Host& h) {
             // Waking the object again must not revive a routine that the deactivation ended.
             h.gameObject().SetActive(false);
             h.gameObject().SetActive(true);
         }},
        {"parent deactivated", [](Host& h) { h.transform().parent()->gameObject().SetActive(false); }},
        {"all routines stopped", [](Host& h) { h.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        MainLoop::Reset();
        journal.clear();
        framesFreed = 0;
        GameObject& parent = GameObject::Create("parent");
        Host& host = GameObject::Create("host", &parent.transform()).AddComponent<Host>();
        // Left alone, this would write its notes in frame 5. The test runs seven frames in total,
        // so a routine that survived `stop` would show up in the journal. Deferred destruction
        // takes effect at the end of frame 2, well before that.
        host.StartRoutine(Parent(5)); // waiting inside the nested Child, which notes only at its end
        Frames(1);
        c.stop(host);
        Frames(6);
        EXPECT_TRUE(journal.empty()) << c.name;
        // Only the outer routine was started on the host, yet ending it must also free the child
        // it is awaiting.
        EXPECT_EQ(framesFreed, 2) << c.name << ": the parent's and the child's frames are freed";
    }
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    framesFreed = 0;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    auto selfStop = [](Host* h) -> Routine {
        FrameSentinel sentinel;
        co_await WaitForNextFrame{};
        // The routine is executing at this point, so its frame cannot be freed on the spot; that
        // happens when it reaches the next wait.
        h->gameObject().SetActive(false);
        Note("after deactivation"); // the rest of this resume still runs
        co_await WaitForNextFrame{};
        Note("never");
    };
    host.StartRoutine(selfStop(&host));
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"1 after deactivation"}));
    EXPECT_EQ(framesFreed, 1);
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    // Never finishes by itself, so only StopRoutine or the end of its owner can silence it.
    auto tick = [](const char* name) -> Routine {
        for (;;) {
            co_await WaitForNextFrame{};
            Note(name);
        }
    };
    RoutineHandle a = host.StartRoutine(tick("a"));
    RoutineHandle b = host.StartRoutine(tick("b"));
    Frames(1);
    host.StopRoutine(a);
    EXPECT_FALSE(host.IsRoutineRunning(a));
    EXPECT_TRUE(host.IsRoutineRunning(b));
    Frames(1);
    // Routines resume in the order they were started, and stopping `a` between frames leaves `b`
    // its turn in frame 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"1 a", "1 b", "2 b"}));
}

TEST_F(RoutineTest, NothingStartsOnAnInactiveObject) {
    GameObject& g = GameObject::Create("host");
    Host& host = g.AddComponent<Host>();
    g.SetActive(false);
    bool ran = false;
    auto token = std::make_shared<int>(0); // the coroutine frame holds a copy while it exists
    // The unnamed parameter is still copied into the coroutine frame, which makes the token's use
    // count show whether that frame exists. Creating the routine does not run its body, so `ran`
    // changes only if StartRoutine resumes it.
    auto body = [](bool* ran, std::shared_ptr<int>) -> Routine {
        *ran = true;
        // Makes the lambda a coroutine although it has nothing to wait for.
        co_return;
    };
    Log::SetQuiet(true);
    RoutineHandle h = host.StartRoutine(body(&ran, token));
    Log::SetQuiet(false);
    EXPECT_FALSE(h);
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1); // the frame was freed
}

TEST_F(RoutineTest, AnExceptionInARoutineReachesTheFrame) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    auto failing = []() -> Routine {
        // StartRoutine runs a routine up to its first wait, so without this line the exception
        // would leave StartRoutine instead of RunFrame.
        co_await WaitForNextFrame{};
        throw std::runtime_error("broken routine");
    };
    host.StartRoutine(failing());
    EXPECT_THROW(MainLoop::RunFrame(), std::runtime_error);
    EXPECT_NO_THROW(Frames(1)); // and it is gone afterwards
}
