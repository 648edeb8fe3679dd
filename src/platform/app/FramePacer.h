#pragma once
// Holds a windowed frame loop to its frame rate. Each frame is due one period
// after the last; the loop sleeps away what is left of the period (under a
// virtual X server there is no vertical sync to wait on). A frame that ran
// late moves the schedule on rather than letting a burst of frames catch up,
// since every frame steps the game by the same fixed time.
#include <chrono>

namespace eng {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until the next frame is due at `fps` frames a second (at least 1).
    void Wait(int fps);

private:
    Clock::time_point m_next = Clock::now();
};

} // namespace eng
