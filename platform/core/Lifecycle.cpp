// Lifecycle: the frame steps the main loop calls, over every live object.
#include "platform/core/Lifecycle.h"

#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::lifecycle {

using detail::World;

// Advances the clock and runs each stage of a frame over the lists and queues that World holds.
// BeginFrame adds scaled time to an accumulator, and BeginFixedStep takes it out one step at a
// time. The fixed, normal and late update passes compact the dispatch lists first, then call only
// the components World reports as ready. Quitting and teardown are handled here as well, and Reset
// builds on World::TearDown.
void BeginFrame(std::int64_t realDeltaNs) {
    assert(realDeltaNs >= 0);
    assert(Time::timeScale >= 0 && "Time::timeScale cannot be negative");
    auto& c = World::Get().clock;
    ++c.frame;
    c.unscaledDeltaNs = realDeltaNs;
    c.unscaledNs += realDeltaNs;
    std::int64_t scaled = std::llround(double(realDeltaNs) * double(std::max(0.0f, Time::timeScale)));
    // The cap comes after scaling: a 0.5 s frame at timeScale 2 gives 1 s, cut to maximumDeltaTime
    // if that is smaller, while unscaledNs still gains the full 0.5 s.
    scaled = std::min(scaled, detail::SecondsToNs(Time::maximumDeltaTime));
    c.scaledDeltaNs = scaled;
    c.scaledNs += scaled;
    c.accumulatorNs += scaled;
}

bool BeginFixedStep() {
    assert(Time::fixedDeltaTime >= 0.0001f && "Time::fixedDeltaTime is too small");
    auto& c = World::Get().clock;
    std::int64_t step = detail::SecondsToNs(Time::fixedDeltaTime);
    if (c.accumulatorNs < step) return false;
    // Example: with a 20 ms step, 50 ms in the accumulator gives two steps; the third call returns
    // false and the remaining 10 ms carry over to the next frame.
    c.accumulatorNs -= step;
    ++c.fixedSteps;
    c.fixedNs += step;
    c.fixedStep = Time::fixedDeltaTime;
    c.inFixed = true;
    return true;
}

void EndFixedStep() {
    World::Get().clock.inFixed = false;
}

namespace {
template <void (Component::*method)()> void Dispatch(std::vector<Component*>& list) {
    // Components added during the pass are not started yet, so the size at the start is enough.
    const std::size_t n = list.size();
    // Indexing keeps working if a called method adds components and the vector reallocates, where
    // an iterator would not. The list must not shrink during the pass, because n is not checked
    // again.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (World::Ready(c)) (c->*method)();
    }
}
} // namespace

void RunFixedUpdate() {
    auto& w = World::Get();
    w.RunStarts();
    w.CompactDispatch();
    Dispatch<&Component::FixedUpdate>(w.fixedUpdates);
}

void ResumeFixedUpdateRoutines() {
    World::Get().ResumeQueue(detail::WaitKind::FixedUpdate);
}

void RunStarts() {
    World::Get().RunStarts();
}

void RunUpdates() {
    // Unlike RunFixedUpdate, this does not run pending starts itself, so the caller has to call
    // RunStarts first.
    auto& w = World::Get();
    w.CompactDispatch();
    Dispatch<&Component::Update>(w.updates);
}

void ResumeFrameRoutines() {
    // Queues are resumed by kind, so a routine waiting for the next frame goes before one waiting
    // for seconds, whichever began waiting first.
    auto& w = World::Get();
    w.ResumeQueue(detail::WaitKind::NextFrame);
    w.ResumeQueue(detail::WaitKind::ScaledSeconds);
    w.ResumeQueue(detail::WaitKind::RealSeconds);
    w.ResumeQueue(detail::WaitKind::Condition);
}

void RunLateUpdates() {
    auto& w = World::Get();
    w.CompactDispatch();
    Dispatch<&Component::LateUpdate>(w.lateUpdates);
}

void ProcessSceneChanges() {
    World::Get().ProcessSceneRequests();
}

void ResumeEndOfFrameRoutines() {
    World::Get().ResumeQueue(detail::WaitKind::EndOfFrame);
}

void ProcessDestroys() {
    World::Get().ProcessDestroys();
}

namespace {
// Walks the trees with an explicit stack and includes inactive objects. The resulting order is not
// creation order, which is why the caller sorts.
void CollectAll(std::vector<Ref<Component>>& out) {
    auto& w = World::Get();
    std::vector<Scene*> scenes;
    for (auto& s : w.scenes)
        scenes.push_back(s.get());
    if (w.keptScene) scenes.push_back(w.keptScene.get());
    std::vector<GameObject*> stack;
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            stack.push_back(root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (int i = 0; i < g->componentCount(); ++i)
            out.emplace_back(&g->GetComponentAt(i));
        const Transform& t = g->transform();
        for (int i = 0; i < t.childCount(); ++i)
            stack.push_back(&t.GetChild(i).gameObject());
    }
}
} // namespace

void SendApplicationQuit() {
    std::vector<Ref<Component>> all;
    CollectAll(all);
    // No callback has run since the collection, so every Ref can still be dereferenced here. The
    // loop below tests each one again because a quit callback may destroy other components.
    std::sort(all.begin(), all.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (auto& c : all)
        if (c && World::IsAwake(*c)) c->OnApplicationQuit();
}

void TearDownScenes() {
    World::Get().TearDown();
}

void Reset() {
    auto& w = World::Get();
    // Goes first because teardown can run component callbacks; the clearing that follows also
    // discards whatever those callbacks queued.
    w.TearDown();
    w.registry.clear();
    w.sceneRequests.clear();
    w.FreeAllRoutines();
    w.startQueue.clear();
    w.pendingWake.clear();
    w.destroyQueue.clear();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
    Time::Reset();
    Screen::Reset();
    Random::Shared() = RandomGenerator();
}

void SetRealtimeSource(double (*now)()) {
    World::Get().clock.realtime = now;
}

} // namespace platform::lifecycle

namespace platform::detail {

void World::TearDown() {
    // Every loaded scene, then the kept objects; the scenes go with them.
    while (!scenes.empty())
        UnloadNow(*scenes.back());
    if (keptScene) {
        // Callbacks run by the destruction may add new kept roots, so the pass repeats, but at
        // most eight times so that it cannot go on forever.
        for (int round = 0; round < 8 && !keptScene->roots.empty(); ++round) {
            // Refs are copied because destroying one root can change the list or free a later
            // root.
            std::vector<Ref<GameObject>> roots(keptScene->roots.begin(), keptScene->roots.end());
            for (auto& r : roots)
                if (r) DestroyObjectNow(*r);
        }
        keptScene.reset();
    }
    activeScene = nullptr;
    destroyQueue.clear();
    CompactDispatch();
}

} // namespace platform::detail
