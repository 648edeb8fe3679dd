/*
 * Runs queued sample makers one per step of a job-queue client and delivers each result through a
 * future. Bake and Hurry order the deque under the mutex, then wake the client; Step takes the
 * front job, runs it and returns whether more remain.
 */
#include "platform/audio/ClipBaker.h"

#include <algorithm>

namespace eng {

ClipBaker::ClipBaker(JobQueue& jobs) : m_client("clip baker", [this] { return Step(); }, jobs) {}

ClipBaker::~ClipBaker() { m_client.Close(); }

std::shared_future<AudioClip::Pcm> ClipBaker::Bake(std::string name, Make make, bool urgent) {
    std::shared_future<AudioClip::Pcm> future;
    {
        std::lock_guard lock(m_mutex);
        Job job{std::move(name), std::move(make), {}};
        // Taken before the job moves into the deque, since its promise goes along with it.
        future = job.done.get_future().share();
        if (urgent) m_jobs.push_front(std::move(job));
        else m_jobs.push_back(std::move(job));
    }
    m_client.Wake();
    return future;
}

void ClipBaker::Hurry(const std::string& name) {
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& j) { return j.name == name; });
        if (it == m_jobs.end()) return;
        if (it != m_jobs.begin()) {
            Job job = std::move(*it);
            m_jobs.erase(it);
            m_jobs.push_front(std::move(job));
        }
    }
    // Someone waits for it: a stop of the queue may have dropped the step planned for it.
    m_client.Wake();
}

size_t ClipBaker::Queued() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

bool ClipBaker::Step() {
    Job job;
    {
        std::lock_guard lock(m_mutex);
        if (m_jobs.empty()) return false;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    // Runs without the lock, so Bake and Hurry need not wait for synthesis. A throw is stored in
    // the future and rethrown to whoever calls get().
    try {
        job.done.set_value(job.make());
    } catch (...) {
        job.done.set_exception(std::current_exception());
    }
    std::lock_guard lock(m_mutex);
    return !m_jobs.empty();
}

} // namespace eng
