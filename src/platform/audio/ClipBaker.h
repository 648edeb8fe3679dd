#pragma once
// Makes clip samples on a worker thread, one job at a time, so synthesis
// never holds up a frame. Jobs run in queue order; one that someone is
// waiting for can be moved to the front. The thread starts with the first
// job and is joined when the baker goes (after the job in hand).
#include "platform/audio/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class ClipBaker {
public:
    using Make = std::function<AudioClip::Pcm()>;

    ClipBaker() = default;
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    /// Queues `make` under `name` (at the front when `urgent`); the samples arrive through the future.
    std::shared_future<AudioClip::Pcm> Bake(std::string name, Make make, bool urgent);
    /// Moves the queued job of `name` to the front; nothing when it is not queued.
    void Hurry(const std::string& name);
    /// Jobs not yet started (tests).
    size_t Queued() const;

private:
    struct Job {
        std::string name;
        Make make;
        std::promise<AudioClip::Pcm> done;
    };
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace eng
