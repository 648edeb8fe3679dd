#pragma once
// Makes clip samples on a worker of the job queue, one job at a time, so
// synthesis never holds up a frame. Jobs run in queue order; one that someone
// is waiting for can be moved to the front. When the baker goes, the job in
// hand finishes and the queued ones are dropped (their waiters get a broken
// promise).
#include "platform/JobQueue.h"
#include "platform/audio/AudioClip.h"

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>

namespace eng {

class ClipBaker {
public:
    using Make = std::function<AudioClip::Pcm()>;

    explicit ClipBaker(JobQueue& jobs = JobQueue::Shared());
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

    /// Queues `make` under `name` (at the front when `urgent`); the samples arrive through the future.
    std::shared_future<AudioClip::Pcm> Bake(std::string name, Make make, bool urgent);
    /// Moves the queued job of `name` to the front and makes sure it runs; nothing when it is not queued.
    void Hurry(const std::string& name);
    /// Jobs not yet started (tests).
    size_t Queued() const;

private:
    struct Job {
        std::string name;
        Make make;
        std::promise<AudioClip::Pcm> done;
    };
    bool Step();

    mutable std::mutex m_mutex;
    std::deque<Job> m_jobs;
    JobClient m_client;
};

} // namespace eng
