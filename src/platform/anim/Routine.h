#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   Routine CreateLevel::LevelUp() {
//       co_await WaitSeconds(0.5f);
//       co_await NextFrame();
//       co_await OtherRoutine();   // runs the nested routine to its end
//   }
//
// A routine is started on a behaviour (Behaviour::StartRoutine); its first
// step runs inside the start call. Waits are resolved by the world's
// scheduler: next frame and seconds in the routine phase of the frame, end of
// frame after rendering. A nested routine shares its parent's task: stopping
// the task destroys both frames.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

namespace eng {

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_h); }
    bool Done() const { return !m_h || m_h.done(); }

    // Awaiting a routine runs it now, inside the caller's task.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume();

    Handle Release() {
        auto h = m_h;
        m_h = {};
        return h;
    }

private:
    explicit Routine(Handle h) : m_h(h) {}
    Handle m_h;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

/// The awaitable behind every wait; the scheduler decides when to resume.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
WaitAwaiter NextFrame();
/// Resumes once this many seconds of game time have passed (0 = next frame).
WaitAwaiter WaitSeconds(float seconds);
/// Same, in unscaled time.
WaitAwaiter WaitRealtime(float seconds);
/// Resumes at the end of this frame, after rendering, before the next input.
WaitAwaiter EndOfFrame();
/// Resumes in the first routine phase (from the next frame on) where cond() holds.
WaitAwaiter WaitUntil(std::function<bool()> cond);
WaitAwaiter WaitWhile(std::function<bool()> cond);

// g++ 12 destroys a lambda written inside a co_await expression twice, so a
// capture that owns something (a shared_ptr, a string) is released twice.
// Conditions written in place may capture only pointers, `this` and plain
// values; anything else goes into a named std::function first.
template <class F>
    requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>> && std::is_invocable_r_v<bool, F&>)
WaitAwaiter WaitUntil(F&& cond) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "a wait condition written in a co_await may capture only pointers, this and plain values");
    return WaitUntil(std::function<bool()>(std::forward<F>(cond)));
}
template <class F>
    requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>> && std::is_invocable_r_v<bool, F&>)
WaitAwaiter WaitWhile(F&& cond) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "a wait condition written in a co_await may capture only pointers, this and plain values");
    return WaitWhile(std::function<bool()>(std::forward<F>(cond)));
}

} // namespace eng
