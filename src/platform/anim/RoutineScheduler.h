#pragma once
// Runs routine tasks for one world: who owns them, what they wait for, and
// when they resume. Owned by World; game code goes through Behaviour.
#include "platform/anim/Routine.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;

struct RoutineTask {
    uint64_t id = 0;
    Handle<Behaviour> owner;
    std::string name;
    Routine::Handle top;
    std::coroutine_handle<> resumeAt;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const struct Clock& clock) : m_clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    uint64_t Start(Behaviour* owner, std::string name, Routine routine);
    void Stop(uint64_t id);
    void StopByName(const Behaviour* owner, std::string_view name);
    void StopAll(const Behaviour* owner);
    bool IsRunning(const Behaviour* owner, std::string_view name) const;
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    /// The routine phase: next-frame, seconds and condition waits.
    void ResumeFrame();
    /// The end-of-frame phase.
    void ResumeEndOfFrame();

    /// The task whose frame is executing (for waits to register on).
    static RoutineTask* Current();

private:
    void Resume(RoutineTask& t);
    void Collect();
    bool Due(const RoutineTask& t) const;

    const struct Clock& m_clock;
    std::vector<std::unique_ptr<RoutineTask>> m_tasks;
    uint64_t m_nextId = 1;
    int m_depth = 0;
    bool m_collecting = false;
};

} // namespace eng
