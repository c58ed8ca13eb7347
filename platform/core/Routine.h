// Routine: work that spans frames, written as a C++20 coroutine and owned by a Component
// (Component::StartRoutine). A routine runs at once until its first co_await, then resumes where the
// main loop says (docs/lifecycle.md):
//   WaitForNextFrame{}        after Update of the next frame
//   WaitForFixedUpdate{}      after the next physics step
//   WaitForSeconds{s}         after Update, once s scaled seconds have passed (stalls at time scale 0)
//   WaitForSecondsRealtime{s} after Update, once s real seconds have passed
//   WaitForEndOfFrame{}       after rendering, at the end of this frame
//   WaitUntil{pred}           at once if pred() holds, else after Update of the first frame it does
//   WaitWhile{pred}           the same with the predicate negated
//   OtherRoutine()            runs the other routine to completion inside this one
// A routine never runs after its owner is destroyed or its GameObject deactivated: its coroutine frames
// are freed then. Only these awaitables may be awaited.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class Component;
class Routine;

namespace detail {

struct World;

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    FixedUpdate,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    Condition
};

/// The schedule entry of one started routine (shared by the routines it awaits). Owned by the scheduler.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root; ///< the outermost coroutine: destroying it frees every nested frame
    std::coroutine_handle<> leaf; ///< the innermost coroutine, the one to resume
    WaitKind wait = WaitKind::None;
    int frame = 0;          ///< frame the wait began in (frame-based waits resume in later frames)
    std::int64_t until = 0; ///< nanoseconds of scaled or real time to wait for
    const std::function<bool()>* predicate = nullptr; ///< lives in the awaiting coroutine's frame
    bool whileTrue = false;                           ///< WaitWhile: resume when the predicate turns false
    bool queued = false, running = false, stopped = false, done = false;
    std::exception_ptr error;
};

/// Queues a state to wait (called by the awaitables).
void ScheduleWait(RoutineState& state, WaitKind kind);
std::int64_t ScaledNowNs();
std::int64_t UnscaledNowNs();
std::int64_t SecondsToNs(float seconds);

struct RoutinePromise;
template <class T>
concept RoutineAwaitable = requires {
    typename std::remove_cvref_t<T>::IsRoutineAwaitable;
};

struct RoutinePromise {
    RoutineState* state = nullptr;        ///< set when the routine is started or awaited
    std::coroutine_handle<> continuation; ///< the routine that awaits this one
    std::exception_ptr error;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    /// Only the engine's awaitables are allowed: a foreign one would suspend with nobody to resume it.
    template <RoutineAwaitable A> A&& await_transform(A&& awaitable) noexcept {
        return std::forward<A>(awaitable);
    }
};

/// Base of the waits that only set a kind (and maybe a time) in the state.
template <WaitKind kind> struct SimpleWait {
    using IsRoutineAwaitable = void;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        ScheduleWait(*h.promise().state, kind);
    }
    void await_resume() const noexcept {}
};

} // namespace detail

/// The coroutine type of routines. Move-only; a Routine that is never started frees its frame.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using IsRoutineAwaitable = void;

    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Awaiting a routine runs it inside the awaiting one; an exception it throws comes out of co_await.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume();

private:
    friend struct detail::RoutinePromise;
    friend class Component;
    friend struct detail::World;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

/// Names a started routine for StopRoutine. Empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitForNextFrame : detail::SimpleWait<detail::WaitKind::NextFrame> {};
struct WaitForFixedUpdate : detail::SimpleWait<detail::WaitKind::FixedUpdate> {};
struct WaitForEndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};

/// Waits `seconds` of scaled time (counted from the frame's time when the wait begins).
struct WaitForSeconds {
    using IsRoutineAwaitable = void;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct WaitForSecondsRealtime {
    using IsRoutineAwaitable = void;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds (checked now, then after every Update).
struct WaitUntil {
    using IsRoutineAwaitable = void;
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Waits while the predicate holds (checked now, then after every Update).
struct WaitWhile {
    using IsRoutineAwaitable = void;
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

} // namespace platform
