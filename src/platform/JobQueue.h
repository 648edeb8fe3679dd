#pragma once
// A few worker threads shared by the engine's background work: layout
// parsing, clip baking, the preferences' checkpoints, library preloads and
// the analytics answer. Each user is a JobClient that keeps its own work in
// its own order; the queue lends it a worker when it is woken, one step at a
// time, and never runs two steps of one client at once. JobStrand is the
// plain client: jobs run one at a time in the order they were posted.
//
// The process has one shared queue, made on first use, so that a class works
// alone in a test as it does in the game. The Application stops it when it
// goes: planned steps are dropped, steps in hand are waited for and the
// workers are joined, so no job runs after the app. A later wake starts
// workers again (the next app of a test process).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class JobClient;

class JobQueue {
public:
    using Clock = std::chrono::steady_clock;

    /// At most `workers` threads, started as clients are woken.
    explicit JobQueue(int workers = 4);
    /// Stops; the queue must outlive its clients.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    /// The process's queue, made on first use and kept to the end.
    static JobQueue& Shared();

    /// Drops every planned step (and what each client lets go of then), waits
    /// for the steps in hand and ends the workers. Wakes meanwhile are dropped.
    void Stop();
    /// Worker threads running (tests).
    int Workers() const;
    /// The most worker threads it starts.
    int MaxWorkers() const { return m_maxWorkers; }

private:
    friend class JobClient;
    void Add(JobClient* client);
    void Remove(JobClient* client);
    /// Plans a step of `client` at `due`; `earliest` keeps an earlier plan.
    void Plan(JobClient* client, Clock::time_point due, bool earliest);
    void WaitIdle(const JobClient* client);
    void Run();
    JobClient* NextReady(Clock::time_point now, Clock::time_point& nextDue) const;

    const int m_maxWorkers;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  ///< workers: a step may be ready
    std::condition_variable m_ended; ///< a step ended
    std::vector<JobClient*> m_clients;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    uint64_t m_wakes = 0;
    bool m_stopping = false;
};

class JobClient {
public:
    /// `step` does one piece of the client's work on a worker and answers
    /// whether more is ready; it returns false when it finds nothing to do. A
    /// step that throws is logged and followed by another. `dropped`, when
    /// given, runs when the queue stops, under the queue's lock (it must not
    /// call the queue), to let go of queued work.
    JobClient(std::string name, std::function<bool()> step, JobQueue& queue = JobQueue::Shared(),
              std::function<void()> dropped = {});
    ~JobClient() { Close(); }
    JobClient(const JobClient&) = delete;
    JobClient& operator=(const JobClient&) = delete;

    /// A step as soon as a worker is free.
    void Wake();
    /// A step once `due` has come, in place of the one planned; any thread,
    /// a step of its own too.
    void WakeAt(JobQueue::Clock::time_point due);
    /// Waits until no step is planned or in hand (tests).
    void Finish();
    /// No more steps; waits for the one in hand. The owner calls it before
    /// what its steps use goes.
    void Close();
    const std::string& name() const { return m_name; }

private:
    friend class JobQueue;
    JobQueue& m_queue;
    const std::string m_name;
    const std::function<bool()> m_step;
    const std::function<void()> m_dropped;
    // Under the queue's mutex.
    bool m_open = true;
    bool m_planned = false;
    bool m_inHand = false;
    JobQueue::Clock::time_point m_due{};
    uint64_t m_wake = 0; ///< wake order, for steps due at the same time
};

/// Jobs run one at a time in the order they were posted. Going away drops
/// the queued ones and waits for the one in hand; so does a stop of the queue.
class JobStrand {
public:
    explicit JobStrand(std::string name, JobQueue& queue = JobQueue::Shared());
    ~JobStrand() { m_client.Close(); }

    void Post(std::function<void()> job);
    /// Waits until no job is queued or in hand (tests).
    void Finish() { m_client.Finish(); }
    /// Jobs not yet started.
    size_t Queued() const;

private:
    bool Step();

    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_jobs;
    JobClient m_client;
};

} // namespace eng
