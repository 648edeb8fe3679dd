/*
 * Keeps an absolute deadline between calls, so small oversleeps do not add up over many frames.
 */
#include "platform/app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace eng {

void FramePacer::Wait(int fps) {
    m_next += std::chrono::microseconds(1000000 / std::max(1, fps));
    const auto now = Clock::now();
    if (m_next > now) std::this_thread::sleep_until(m_next);
    else m_next = now;
}

} // namespace eng
