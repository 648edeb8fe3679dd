/*
 * Runs queued jobs on one thread and hands each result, or the exception it threw, to the caller
 * through a promise. The mutex guards the queue and the stop flag but is released while a job
 * runs, so Bake and Hurry do not wait for synthesis.
 */
#include "platform/audio/ClipBaker.h"

#include <algorithm>

namespace eng {

ClipBaker::~ClipBaker() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, or the worker could test the flag, miss the wake-up and sleep on
        // through the join.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_future<AudioClip::Pcm> ClipBaker::Bake(std::string name, Make make, bool urgent) {
    std::shared_future<AudioClip::Pcm> future;
    {
        std::lock_guard lock(m_mutex);
        Job job{std::move(name), std::move(make), {}};
        // Taken before the job is moved into the queue, since the promise goes with it.
        future = job.done.get_future().share();
        if (urgent) m_jobs.push_front(std::move(job));
        else m_jobs.push_back(std::move(job));
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
    return future;
}

void ClipBaker::Hurry(const std::string& name) {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& j) { return j.name == name; });
    if (it == m_jobs.end() || it == m_jobs.begin()) return;
    Job job = std::move(*it);
    m_jobs.erase(it);
    m_jobs.push_front(std::move(job));
}

size_t ClipBaker::Queued() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void ClipBaker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
            // Jobs still queued are left unrun; destroying their promises gives their futures a
            // broken_promise error.
            if (m_stop) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job.done.set_value(job.make());
        } catch (...) {
            job.done.set_exception(std::current_exception());
        }
    }
}

} // namespace eng
