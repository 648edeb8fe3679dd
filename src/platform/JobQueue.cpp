/*
 * Runs the steps of registered clients on worker threads that are started on demand. Waking a
 * client marks it planned with a due time; a worker takes the planned client with the earliest due
 * time, runs its step with the mutex released, and plans it again if the step returns true. A
 * client is in the hands of one worker at a time, so its steps never overlap. JobStrand uses this
 * to run posted jobs one per step, in the order they came. A strand's mutex may be taken while the
 * queue's is held, so never the other way round.
 */
#include "platform/JobQueue.h"

#include "platform/Log.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace eng {

JobQueue::JobQueue(int workers) : m_maxWorkers(std::max(1, workers)) {}

JobQueue::~JobQueue() { Stop(); }

// Never destroyed: clients made inside other statics go after it at exit.
// The app stops it; a test process ends with its idle workers.
JobQueue& JobQueue::Shared() {
    static JobQueue* queue = new JobQueue();
    return *queue;
}

void JobQueue::Stop() {
    std::vector<std::thread> threads;
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        for (JobClient* c : m_clients) {
            c->m_planned = false;
            if (c->m_dropped) c->m_dropped();
        }
        m_wake.notify_all();
        m_ended.wait(lock, [&] {
            return std::none_of(m_clients.begin(), m_clients.end(), [](const JobClient* c) { return c->m_inHand; });
        });
        threads.swap(m_threads);
    }
    // Workers need the mutex to leave Run, so they are joined with it released. A step must not
    // call Stop: the wait above would be for itself.
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(m_mutex);
    m_idle = 0;
    m_stopping = false;
}

int JobQueue::Workers() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_threads.size());
}

void JobQueue::Add(JobClient* client) {
    std::lock_guard lock(m_mutex);
    m_clients.push_back(client);
}

// Closing first stops new plans, then the wait lets a step in hand end, so no worker touches the
// client afterwards. A client's own step must not call this.
void JobQueue::Remove(JobClient* client) {
    std::unique_lock lock(m_mutex);
    if (!client->m_open) return;
    client->m_open = false;
    client->m_planned = false;
    m_ended.wait(lock, [&] { return !client->m_inHand; });
    m_clients.erase(std::find(m_clients.begin(), m_clients.end(), client));
}

void JobQueue::Plan(JobClient* client, Clock::time_point due, bool earliest) {
    std::lock_guard lock(m_mutex);
    if (m_stopping || !client->m_open) return;
    // Wake brings a later step forward, while WakeAt replaces the time either way: a step due in 5
    // s can be put off to 8 s.
    if (!(earliest && client->m_planned && client->m_due <= due)) client->m_due = due;
    // A client woken again keeps its place among those due at the same time.
    if (!client->m_planned) client->m_wake = ++m_wakes;
    client->m_planned = true;
    // The worker in hand with this client takes the step when it is done.
    if (client->m_inHand) return;
    // One more worker when those waiting are fewer than the clients planned
    // (a woken worker counts as waiting until it takes a client; one waits
    // for the time of a step planned for later).
    const auto planned = std::count_if(m_clients.begin(), m_clients.end(),
                                       [](const JobClient* c) { return c->m_planned && !c->m_inHand; });
    if (planned > m_idle && static_cast<int>(m_threads.size()) < m_maxWorkers) m_threads.emplace_back([this] { Run(); });
    m_wake.notify_all();
}

void JobQueue::WaitIdle(const JobClient* client) {
    std::unique_lock lock(m_mutex);
    // A step planned for later counts too, and a client whose steps keep returning true holds the
    // caller here.
    m_ended.wait(lock, [&] { return !client->m_planned && !client->m_inHand; });
}

JobClient* JobQueue::NextReady(Clock::time_point now, Clock::time_point& nextDue) const {
    JobClient* best = nullptr;
    for (JobClient* c : m_clients) {
        if (!c->m_planned || c->m_inHand) continue;
        if (c->m_due > now) {
            nextDue = std::min(nextDue, c->m_due);
            continue;
        }
        if (!best || std::tie(c->m_due, c->m_wake) < std::tie(best->m_due, best->m_wake)) best = c;
    }
    return best;
}

void JobQueue::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        Clock::time_point nextDue = Clock::time_point::max();
        JobClient* c = NextReady(Clock::now(), nextDue);
        if (!c) {
            ++m_idle;
            if (nextDue == Clock::time_point::max()) m_wake.wait(lock);
            else m_wake.wait_until(lock, nextDue);
            --m_idle;
            continue;
        }
        // Cleared before the step runs, so a wake that comes during it is kept and leads to
        // another step.
        c->m_planned = false;
        c->m_inHand = true;
        lock.unlock();
        bool more = false;
        try {
            more = c->m_step();
        } catch (const std::exception& e) {
            Log::Error("[Jobs] a step of the " + c->m_name + " failed: " + e.what());
            // A failed step is planned again. A strand has already taken the failed job off its
            // list, so the jobs behind it still run.
            more = true;
        } catch (...) {
            Log::Error("[Jobs] a step of the " + c->m_name + " failed");
            more = true;
        }
        lock.lock();
        c->m_inHand = false;
        if (more && !m_stopping && c->m_open) {
            // A fresh number puts the client behind others already waiting: with A at 1 and B at
            // 2, A comes back as 3 and B goes next.
            if (!c->m_planned) c->m_wake = ++m_wakes;
            c->m_planned = true;
            c->m_due = Clock::time_point::min();
        }
        m_ended.notify_all();
    }
}

JobClient::JobClient(std::string name, std::function<bool()> step, JobQueue& queue, std::function<void()> dropped)
    : m_queue(queue), m_name(std::move(name)), m_step(std::move(step)), m_dropped(std::move(dropped)) {
    m_queue.Add(this);
}

void JobClient::Wake() { m_queue.Plan(this, JobQueue::Clock::time_point::min(), true); }
void JobClient::WakeAt(JobQueue::Clock::time_point due) { m_queue.Plan(this, due, false); }
void JobClient::Finish() { m_queue.WaitIdle(this); }
void JobClient::Close() { m_queue.Remove(this); }

JobStrand::JobStrand(std::string name, JobQueue& queue)
    : m_client(std::move(name), [this] { return Step(); }, queue, [this] {
          // Declared before the lock, so the jobs are destroyed after the strand's mutex is
          // released. Stop still holds the queue's mutex then, so their destructors must not call
          // the queue.
          std::deque<std::function<void()>> dropped;
          std::lock_guard lock(m_mutex);
          dropped.swap(m_jobs);
      }) {}

void JobStrand::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_client.Wake();
}

size_t JobStrand::Queued() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

bool JobStrand::Step() {
    std::function<void()> job;
    {
        std::lock_guard lock(m_mutex);
        if (m_jobs.empty()) return false;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    // Run without the strand's mutex, so a job may post to its own strand.
    job();
    std::lock_guard lock(m_mutex);
    return !m_jobs.empty();
}

} // namespace eng
