/*
 * Steps a world's routines from their first step to the destruction of their frames. Start runs a
 * routine up to its first wait, then ResumeFrame and ResumeEndOfFrame go on with the tasks whose
 * wait is over, both through Resume. During a step the task is published as the current one, which
 * is how a wait finds where to register. Stopping only marks tasks; Collect later removes them and
 * destroys their frames.
 */
#include "platform/anim/RoutineScheduler.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/Component.h"

#include <algorithm>

namespace eng {
namespace {
RoutineTask* s_current = nullptr;
// Tolerance for clocks built by summing frame times, so a wait does not slip a frame over
// rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

RoutineTask* RoutineScheduler::Current() { return s_current; }

RoutineScheduler::~RoutineScheduler() {
    // Destroying the top frame also destroys the nested routines it holds, through their Routine
    // destructors.
    for (auto& t : m_tasks)
        if (t->top) t->top.destroy();
}

uint64_t RoutineScheduler::Start(Behaviour* owner, std::string name, Routine routine) {
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!routine.Valid()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = m_nextId++;
    task->owner = Handle<Behaviour>(owner);
    task->name = std::move(name);
    task->top = routine.Release();
    task->resumeAt = task->top;
    // Refers to the heap task, not the vector slot, so it survives a reallocation when the first
    // step starts further routines.
    RoutineTask& t = *task;
    m_tasks.push_back(std::move(task));
    uint64_t id = t.id;
    Resume(t);
    // Skipped when called from inside another routine's step; the outer loop or Start collects
    // afterwards.
    if (m_depth == 0) Collect();
    return id;
}

void RoutineScheduler::Resume(RoutineTask& t) {
    // A step may start another routine, which comes through here again; the outer task must be
    // current once more when that returns.
    RoutineTask* previous = s_current;
    s_current = &t;
    t.running = true;
    t.wait = WaitKind::None;
    ++m_depth;
    t.resumeAt.resume();
    --m_depth;
    t.running = false;
    s_current = previous;

    if (t.top.done()) {
        t.finished = true;
        // Only the top frame is checked, since a nested routine's exception reaches it through
        // await_resume.
        if (auto e = t.top.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Log::Error("routine \"" + t.name + "\" ended by an error: " + ex.what());
            } catch (...) {
                Log::Error("routine \"" + t.name + "\" ended by an unknown error");
            }
        }
    } else {
        t.suspendedFrame = m_clock.frameCount;
        // Turns the requested duration into an absolute time: WaitSeconds(0.5) at time 10 wakes at
        // 10.5.
        if (t.wait == WaitKind::Seconds) t.wakeTime += m_clock.time;
        else if (t.wait == WaitKind::RealSeconds) t.wakeTime += m_clock.unscaledTime;
    }
    if (t.stopped) t.finished = true;
}

bool RoutineScheduler::Due(const RoutineTask& t) const {
    // Holds a task back for the rest of the frame it suspended in, so even a condition that is
    // already true waits until the next frame.
    if (m_clock.frameCount <= t.suspendedFrame) return false;
    switch (t.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return m_clock.time + kTimeEpsilon >= t.wakeTime;
    case WaitKind::RealSeconds: return m_clock.unscaledTime + kTimeEpsilon >= t.wakeTime;
    case WaitKind::Until: return !t.condition || t.condition();
    default: return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during the loop land past n; Start has already run their first step.
    size_t n = m_tasks.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *m_tasks[i];
        if (t.finished || t.stopped || t.running) continue;
        if (!t.owner) {
            t.finished = true;
            continue;
        }
        bool due = false;
        try {
            due = Due(t);
        } catch (const std::exception& ex) {
            Log::Error("routine \"" + t.name + "\" wait condition failed: " + ex.what());
            t.finished = true;
            continue;
        }
        if (due) Resume(t);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    size_t n = m_tasks.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *m_tasks[i];
        if (t.finished || t.stopped || t.running || t.wait != WaitKind::EndOfFrame) continue;
        if (!t.owner) {
            t.finished = true;
            continue;
        }
        // A wait asked during this very phase belongs to the next frame's end.
        if (t.suspendedFrame > m_clock.frameCount) continue;
        Resume(t);
        // Resumed tasks that wait for the end of frame again go next frame.
        if (!t.finished && t.wait == WaitKind::EndOfFrame) t.suspendedFrame = m_clock.frameCount + 1;
    }
    Collect();
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& t : m_tasks)
        if (t->id == id) t->stopped = t->finished = true;
    if (m_depth == 0) Collect();
}

void RoutineScheduler::StopByName(const Behaviour* owner, std::string_view name) {
    Handle<Behaviour> h(owner);
    for (auto& t : m_tasks)
        if (t->owner == h && t->name == name) t->stopped = t->finished = true;
    if (m_depth == 0) Collect();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    // Compares slot and generation directly, so a reused slot with a newer generation does not
    // match.
    for (auto& t : m_tasks)
        if (t->owner.RawIndex() == owner->SlotIndex() && t->owner.RawGeneration() == owner->Generation())
            t->stopped = t->finished = true;
    if (m_depth == 0) Collect();
}

bool RoutineScheduler::IsRunning(const Behaviour* owner, std::string_view name) const {
    Handle<Behaviour> h(owner);
    return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const auto& t) {
        return !t->finished && t->owner == h && t->name == name;
    });
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const auto& t) { return t->id == id && !t->finished; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return !t->finished; });
}

void RoutineScheduler::Collect() {
    // Frames of finished tasks are destroyed here, never while they execute.
    if (m_collecting) return;
    m_collecting = true;
    for (size_t i = 0; i < m_tasks.size();) {
        RoutineTask& t = *m_tasks[i];
        if (t.finished && !t.running) {
            // The task leaves the list before its frame is destroyed, so destructors running in
            // that frame no longer find it there. The index stays put because the next task moves
            // into this place.
            auto top = t.top;
            t.top = {};
            m_tasks.erase(m_tasks.begin() + static_cast<long>(i));
            if (top) top.destroy();
        } else {
            ++i;
        }
    }
    m_collecting = false;
}

} // namespace eng
