// Routine: the scheduler of started routines (one state per started routine, queued by what it waits
// for) and the awaitables that put a routine in a queue.
#include "platform/core/Routine.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

using detail::RoutineState;
using detail::WaitKind;
using detail::World;

namespace detail {

std::int64_t ScaledNowNs() {
    return World::Get().clock.scaledNs;
}
std::int64_t UnscaledNowNs() {
    return World::Get().clock.unscaledNs;
}
// Float seconds are taken to the microsecond: 0.05f means 0.05 s, not 0.0500000007 s (finer than a float
// can tell apart below 16 s anyway), so a wait of 5 frames of 0.01 s ends on the fifth frame.
std::int64_t SecondsToNs(float seconds) {
    return std::llround(double(seconds) * 1e6) * 1000;
}

void ScheduleWait(RoutineState& state, WaitKind kind) {
    assert(!state.queued);
    state.wait = kind;
    if (state.stopped) return; // its frames are freed when the resume that stopped it returns
    state.frame = World::Get().clock.frame;
    state.queued = true;
    World::Get().waiting[int(kind)].push_back(&state);
}

std::coroutine_handle<>
RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.continuation) {
        // A nested routine finished: the awaiting one goes on at once.
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    p.state->done = true;
    p.state->error = p.error;
    return std::noop_coroutine();
}

// ---- World: routines ---------------------------------------------------------------------------

RoutineHandle World::Start(Component& owner, Routine routine) {
    if (!routine.handle) return {};
    auto* state = new RoutineState;
    state->id = nextRoutineId++;
    state->owner = &owner;
    state->root = state->leaf = routine.handle;
    routine.handle.promise().state = state;
    routine.handle = nullptr; // the scheduler owns the frame now
    owner.routines.push_back(state);
    RoutineHandle handle{state->id};
    Resume(state);
    return handle;
}

void World::Resume(RoutineState* state) {
    state->running = true;
    state->wait = WaitKind::None;
    state->leaf.resume();
    state->running = false;
    if (state->done || state->stopped) {
        std::exception_ptr error = state->error;
        Finish(state);
        if (error) std::rethrow_exception(error);
    }
}

void World::Finish(RoutineState* state) {
    if (state->owner) {
        std::erase(state->owner->routines, state);
        state->owner = nullptr;
    }
    if (state->root) {
        state->root.destroy(); // frees the nested frames too: they live in the root's frame
        state->root = state->leaf = nullptr;
    }
    if (!state->queued && !state->running) delete state;
}

void World::Stop(RoutineState* state) {
    if (state->stopped) return;
    state->stopped = true;
    if (state->owner) {
        std::erase(state->owner->routines, state);
        state->owner = nullptr;
    }
    if (!state->running) Finish(state); // else Resume finishes it when the coroutine suspends
}

void World::ResumeQueue(WaitKind kind) {
    auto& queue = waiting[int(kind)];
    std::vector<RoutineState*> batch;
    batch.swap(queue);
    std::vector<RoutineState*> keep;
    std::exception_ptr firstError;
    const int frame = clock.frame;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        RoutineState* s = batch[i];
        if (s->stopped || s->done) {
            s->queued = false;
            delete s;
            continue;
        }
        bool ready = false;
        switch (kind) {
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame:
            ready = true;
            break;
        case WaitKind::NextFrame:
            ready = s->frame < frame;
            break;
        case WaitKind::ScaledSeconds:
            ready = s->frame < frame && clock.scaledNs >= s->until;
            break;
        case WaitKind::RealSeconds:
            ready = s->frame < frame && clock.unscaledNs >= s->until;
            break;
        case WaitKind::Condition:
            ready = s->frame < frame && (*s->predicate)() != s->whileTrue;
            break;
        case WaitKind::None:
            break;
        }
        if (!ready) {
            keep.push_back(s);
            continue;
        }
        s->queued = false;
        try {
            Resume(s);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    // Routines that started waiting during this pass come after the ones still waiting.
    keep.insert(keep.end(), queue.begin(), queue.end());
    queue = std::move(keep);
    if (firstError) std::rethrow_exception(firstError);
}

void World::FreeAllRoutines() {
    for (auto& queue : waiting) {
        for (RoutineState* s : queue) {
            s->queued = false;
            if (s->owner) std::erase(s->owner->routines, s);
            s->owner = nullptr;
            if (s->root) s->root.destroy();
            delete s;
        }
        queue.clear();
    }
}

} // namespace detail

// ---- awaitables --------------------------------------------------------------------------------

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    child.state->leaf = handle;
    return handle; // run the nested routine now, up to its first wait
}

void Routine::await_resume() {
    if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
    RoutineState& s = *h.promise().state;
    s.until = detail::ScaledNowNs() + detail::SecondsToNs(seconds);
    detail::ScheduleWait(s, WaitKind::ScaledSeconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
    RoutineState& s = *h.promise().state;
    s.until = detail::UnscaledNowNs() + detail::SecondsToNs(seconds);
    detail::ScheduleWait(s, WaitKind::RealSeconds);
}

void WaitUntil::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
    RoutineState& s = *h.promise().state;
    s.predicate = &predicate;
    s.whileTrue = false;
    detail::ScheduleWait(s, WaitKind::Condition);
}

void WaitWhile::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
    RoutineState& s = *h.promise().state;
    s.predicate = &predicate;
    s.whileTrue = true;
    detail::ScheduleWait(s, WaitKind::Condition);
}

} // namespace platform
