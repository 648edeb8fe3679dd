#include "platform/render/RowWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace eng {
namespace {
// Below this (about two fifths of a 540 x 1170 screen) waking and waiting for
// the helpers costs about what they save.
constexpr int64_t kMinPixels = 256 * 1024;
constexpr int kMinBandRows = 8;

// One thread unless told: paired drawn runs with helpers took half as much
// CPU again for a few per cent of wall time on an idle machine, and more
// wall time and a worse tail on a busy one.
int HelpersWanted() {
    if (const char* v = std::getenv("TAMBLO_DRAW_THREADS")) {
        const int n = std::atoi(v);
        if (n >= 1) return std::min(n, 16) - 1;
    }
    return 0;
}
} // namespace

RowWorkers& RowWorkers::Shared() {
    static RowWorkers workers(HelpersWanted());
    return workers;
}

RowWorkers::RowWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i)
        m_helpers.push_back(std::make_unique<JobClient>("drawing rows", [this] {
            Help();
            return false;
        }));
}

RowWorkers::~RowWorkers() {
    for (auto& helper : m_helpers) helper->Close();
}

void RowWorkers::Run(int rows, int64_t pixels, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    if (m_helpers.empty() || pixels < kMinPixels || rows < 2 * kMinBandRows) {
        work(0, rows);
        return;
    }
    const int parts = static_cast<int>(m_helpers.size() + 1) * 2;
    Job job;
    {
        std::lock_guard lock(m_mutex);
        job.work = &work;
        job.rows = rows;
        job.band = std::max(kMinBandRows, (rows + parts - 1) / parts);
        job.bands = (rows + job.band - 1) / job.band;
        job.generation = m_job.generation + 1;
        m_job = job;
        m_finished = 0;
        m_ticket = static_cast<uint64_t>(job.generation) << 32;
    }
    for (auto& helper : m_helpers) helper->Wake();
    TakeBands(job);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_finished == job.bands; });
    m_job.work = nullptr;
}

void RowWorkers::TakeBands(const Job& job) {
    int done = 0;
    for (;;) {
        uint64_t ticket = m_ticket.load();
        const uint32_t band = static_cast<uint32_t>(ticket);
        if (static_cast<uint32_t>(ticket >> 32) != job.generation || band >= static_cast<uint32_t>(job.bands)) break;
        // Winning the exchange makes the band this thread's alone; Run waits until it is counted,
        // which keeps job.work valid.
        if (!m_ticket.compare_exchange_weak(ticket, ticket + 1)) continue;
        const int first = static_cast<int>(band) * job.band;
        (*job.work)(first, std::min(job.rows, first + job.band));
        ++done;
    }
    if (done == 0) return;
    std::lock_guard lock(m_mutex);
    if (m_job.generation != job.generation) return;
    m_finished += done;
    if (m_finished == job.bands) m_done.notify_one();
}

void RowWorkers::Help() {
    Job job;
    {
        std::lock_guard lock(m_mutex);
        if (!m_job.work) return;
        job = m_job;
    }
    TakeBands(job);
}

} // namespace eng
