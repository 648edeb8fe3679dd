#pragma once
// Shares pixel work whose rows do not depend on each other (a blend, a fill,
// a triangle's spans) among a few threads. Every row is computed exactly as
// it would be alone, so the picture does not depend on how it was split.
// The calling thread takes bands too and returns when all are done; the
// helpers are clients of the application's job queue, so a busy or stopped
// queue only leaves more bands to the caller.
#include "platform/JobQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

class RowWorkers {
public:
    /// The process's workers: TAMBLO_DRAW_THREADS - 1 when that is set, else
    /// none (the caller draws alone).
    static RowWorkers& Shared();

    explicit RowWorkers(int helpers);
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    /// Calls work(first, last) over bands covering rows [0, rows); on the
    /// caller alone when `pixels` is too few to be worth waking anyone.
    void Run(int rows, int64_t pixels, const std::function<void(int, int)>& work);
    int Helpers() const { return static_cast<int>(m_helpers.size()); }

private:
    struct Job {
        const std::function<void(int, int)>* work = nullptr;
        int rows = 0, band = 1, bands = 0;
        uint32_t generation = 0;
    };
    /// A helper's step: the bands of the job in hand, if any are left.
    void Help();
    void TakeBands(const Job& job);

    std::mutex m_mutex;
    std::condition_variable m_done;
    Job m_job;
    int m_finished = 0;
    // The job's generation above, the next band below: a helper that wakes
    // late cannot take a band of a later job with an earlier job's sizes.
    std::atomic<uint64_t> m_ticket{0};
    std::vector<std::unique_ptr<JobClient>> m_helpers;
};

} // namespace eng
