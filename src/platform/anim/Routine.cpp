/*
 * Moves control between coroutine frames. Awaiting a routine records the parent as the child's
 * continuation and jumps into the child; when the child ends, its final awaiter jumps back and
 * await_resume rethrows what the child threw. A wait instead stores its resume point on the task
 * that RoutineScheduler is currently resuming, and the scheduler decides when to go on.
 */
#include "platform/anim/Routine.h"

#include "platform/Log.h"
#include "platform/anim/RoutineScheduler.h"

namespace eng {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A top routine has no continuation, so the no-op coroutine returns control to the caller of
    // resume().
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = o.m_h;
        o.m_h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    m_h.promise().continuation = parent;
    return m_h;
}

void Routine::await_resume() {
    if (m_h && m_h.promise().exception) std::rethrow_exception(m_h.promise().exception);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    RoutineTask* t = RoutineScheduler::Current();
    if (!t) {
        // Awaited outside a started routine: nothing will ever resume it.
        Log::Error("a routine waited without being started on a behaviour; it will not resume");
        return;
    }
    // With nested routines h is the innermost waiting frame, not the task's top one.
    t->resumeAt = h;
    t->wait = kind;
    t->condition = std::move(condition);
    // Still a duration here; RoutineScheduler::Resume adds the current clock to it after the
    // suspension.
    t->wakeTime = seconds;
}

WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
WaitAwaiter WaitSeconds(float seconds) {
    if (seconds <= 0) return {WaitKind::NextFrame};
    return {WaitKind::Seconds, seconds};
}
WaitAwaiter WaitRealtime(float seconds) {
    if (seconds <= 0) return {WaitKind::NextFrame};
    return {WaitKind::RealSeconds, seconds};
}
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
WaitAwaiter WaitUntil(std::function<bool()> cond) { return {WaitKind::Until, 0, std::move(cond)}; }
WaitAwaiter WaitWhile(std::function<bool()> cond) {
    return {WaitKind::Until, 0, [c = std::move(cond)] { return !c(); }};
}

} // namespace eng
