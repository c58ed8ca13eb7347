// Who is called when: one table of scenarios, each with the journal it must produce.
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

namespace {

// One row of the table. The test calls setUp at frame 0, runs the frames and compares the whole
// journal, so an extra or misplaced call fails it just as a missing one does.
struct Scenario {
    const char* name;
    std::function<void()> setUp; ///< runs before the first frame
    int frames;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
[[maybe_unused]] void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

/// A quiet object whose Update runs `act(frame)`; created after the probes so it updates after them.
void Director(std::function<void(int frame)> act) {
    // The probe is quiet, so the director's own lifecycle calls stay out of the journal.
    GameObject::Create("director").AddComponent<Probe>("director", true).onUpdate = [act](Probe&) {
        act(Time::frameCount());
    };
}

// Started before frame 1, this passes the physics wait in frame 1, then resumes twice in frame 2:
// after the Updates, and again between render and present.
Routine Steps() {
    co_await WaitForFixedUpdate{};
    Note("routine.afterPhysics");
    co_await WaitForNextFrame{};
    Note("routine.nextFrame");
    co_await WaitForEndOfFrame{};
    Note("routine.endOfFrame");
}

// The two waits are different types, so a branch picks one rather than a conditional expression.
Routine Waits(float seconds, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    Note(realtime ? "routine.realtime" : "routine.scaled");
}

// A prefab is needed here: its objects wake only once the builder has returned, so the probe is
// already disabled by then and OnEnable is held back. Spawn would run Awake and OnEnable before
// the caller could disable anything.
const Prefab disabledProbe("disabled",
                           [](GameObject& root) { root.AddComponent<Probe>("a").SetEnabled(false); });

const Scenario scenarios[] = {
    {"an object made before the first frame, with every hook and one fixed step per frame",
     [] {
         // Equal to the frame length, so exactly one step comes due per frame instead of the
         // fixture's none.
         Time::fixedDeltaTime = 0.02f;
         MainLoop::pollEvents = [] { Note("pollEvents"); };
         // std::to_string gives "0.020000"; the first four characters keep the journal line short.
         MainLoop::physicsStep = [](float dt) { Note("physicsStep " + std::to_string(dt).substr(0, 4)); };
         MainLoop::physicsCallbacks = [] { Note("physicsCallbacks"); };
         MainLoop::render = [] { Note("render"); };
         MainLoop::present = [] { Note("present"); };
         Probe& a = Spawn("a");
         a.StartRoutine(Steps());
     },
     2,
     {"0 a.Awake",
      "0 a.OnEnable",
      "0 pollEvents", // input is polled before the frame's clock ticks
      "1 a.Start",
      "1 a.FixedUpdate",
      "1 physicsStep 0.02",
      "1 physicsCallbacks",
      "1 routine.afterPhysics",
      "1 a.Update",
      "1 a.LateUpdate",
      "1 render",
      "1 present",
      "1 pollEvents",
      "2 a.FixedUpdate",
      "2 physicsStep 0.02",
      "2 physicsCallbacks",
      "2 a.Update",
      "2 routine.nextFrame",
      "2 a.LateUpdate",
      "2 render",
      "2 routine.endOfFrame",
      "2 present"}},

    {"deactivated during frame 2, activated again during frame 3: no second Awake or Start",
     [] {
         Ref<GameObject> a = Spawn("a").gameObject();
         Director([a](int frame) {
             // The director updates after `a`, so in frame 2 `a` has had its Update but loses its
             // LateUpdate. In frame 3 its Update turn has already passed when it comes back, and
             // only LateUpdate is left.
             if (frame == 2) a->SetActive(false);
             if (frame == 3) a->SetActive(true);
         });
     },
     4,
     {"0 a.Awake", "0 a.OnEnable", "1 a.Start", "1 a.Update", "1 a.LateUpdate", "2 a.Update", "2 a.OnDisable",
      "3 a.OnEnable", "3 a.LateUpdate", "4 a.Update", "4 a.LateUpdate"}},

    {"destroyed during Update: the frame finishes, then OnDisable and OnDestroy",
     [] { Spawn("a").onUpdate = [](Probe& self) { Object::Destroy(&self.gameObject()); }; },
     3,
     {"0 a.Awake", "0 a.OnEnable", "1 a.Start", "1 a.Update", "1 a.LateUpdate", "1 a.OnDisable",
      "1 a.OnDestroy"}},

    {"made inactive: nothing until it is activated, then Start waits for the next frame",
     [] {
         GameObject& g = GameObject::Create("a");
         // Must come before AddComponent: on an active object Awake and OnEnable would run at once
         // and show up as frame 0 lines.
         g.SetActive(false);
         g.AddComponent<Probe>("a");
         Ref<GameObject> a = g;
         Director([a](int frame) {
             // Awake and OnEnable run inside this call, but no LateUpdate follows in frame 2
             // because Start has not run yet.
             if (frame == 2) a->SetActive(true);
         });
     },
     3,
     {"2 a.Awake", "2 a.OnEnable", "3 a.Start", "3 a.Update", "3 a.LateUpdate"}},

    {"disabled component: Awake only, until it is enabled",
     [] {
         GameObject& g = Instantiate(disabledProbe);
         Ref<Probe> a = g.GetComponent<Probe>();
         Director([a](int frame) {
             if (frame == 2) a->SetEnabled(true);
         });
     },
     3,
     {"0 a.Awake", "2 a.OnEnable", "3 a.Start", "3 a.Update", "3 a.LateUpdate"}},

    {"time scale 0: no fixed steps and scaled waits stall, Update and real-time waits go on",
     [] {
         // Without this the fixture's 1000 s step would explain the missing FixedUpdate lines, and
         // the time scale would go untested.
         Time::fixedDeltaTime = 0.02f;
         Time::timeScale = 0;
         Probe& a = Spawn("a");
         // At normal speed this would be due in frame 1 (0.01 s against 0.02 s); at scale 0
         // "routine.scaled" must never appear.
         a.StartRoutine(Waits(0.01f, false));
         a.StartRoutine(Waits(0.03f, true)); // due after 0.03 s of real time: frame 2 ends at 0.04
     },
     3,
     {"0 a.Awake", "0 a.OnEnable", "1 a.Start", "1 a.Update", "1 a.LateUpdate", "2 a.Update",
      "2 routine.realtime", "2 a.LateUpdate", "3 a.Update", "3 a.LateUpdate"}},

    {"made during Update: Start comes before its first FixedUpdate, in the next frame",
     [] {
         Time::fixedDeltaTime = 0.02f;
         Director([](int frame) {
             if (frame == 1) Spawn("late");
         });
     },
     2,
     {"1 late.Awake", "1 late.OnEnable", "2 late.Start", "2 late.FixedUpdate", "2 late.Update",
      "2 late.LateUpdate"}},

    {"an additive load asked for during Update: Awake after LateUpdate, Start next frame",
     [] {
         SceneManager::RegisterScene(1, "Extra", [](Scene&) { Spawn("s"); });
         // Static because the subscription ends with its token, and setUp returns before the load
         // takes place.
         static Subscription loaded;
         loaded = SceneManager::sceneLoaded.Subscribe(
             [](Scene& scene, LoadSceneMode) { Note("sceneLoaded " + scene.name()); });
         Spawn("a").onUpdate = [](Probe&) {
             // The frame check keeps `a` from asking for a second copy of the scene in frame 2.
             if (Time::frameCount() == 1) (void)SceneManager::LoadScene(1, LoadSceneMode::Additive);
         };
     },
     2,
     {"0 a.Awake", "0 a.OnEnable", "1 a.Start", "1 a.Update", "1 a.LateUpdate", "1 s.Awake", "1 s.OnEnable",
      "1 sceneLoaded Extra", "2 s.Start", "2 a.Update", "2 s.Update", "2 a.LateUpdate", "2 s.LateUpdate"}},
};

} // namespace

// CoreTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Lifecycle : public CoreTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Lifecycle, CallsComeInTheDocumentedOrder) {
    const Scenario& s = GetParam();
    s.setUp();
    Frames(s.frames);
    EXPECT_EQ(journal, s.expected) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Lifecycle, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the scenario's sentence, which PrintTo and the
                             // failure message supply.
                             return "Scenario" + std::to_string(info.index);
                         });
