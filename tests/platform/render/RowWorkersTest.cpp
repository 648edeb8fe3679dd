#include "platform/render/RowWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Many jobs one after another, of random row counts and sizes (some too small
// to share): when Run returns every row of its job was done exactly once, by
// bands inside the job, and a helper never runs a band of a job that ended.
TEST(RowWorkers, EveryRowOfEveryJobIsDoneExactlyOnce) {
    for (int helpers : {0, 1, 3, 7}) {
        RowWorkers workers(helpers);
        std::mt19937 random(20270105u + static_cast<unsigned>(helpers));
        std::uniform_int_distribution<int> rowCount(1, 2500), width(1, 1200);
        std::set<std::thread::id> threads;
        std::mutex mutex;
        for (int job = 0; job < 400; ++job) {
            const int rows = rowCount(random);
            const int64_t pixels = static_cast<int64_t>(rows) * width(random);
            std::vector<std::atomic<int>> done(static_cast<size_t>(rows));
            std::atomic<bool> outside{false}, running{true};
            workers.Run(rows, pixels, [&](int first, int last) {
                if (first < 0 || last > rows || first >= last || !running) outside = true;
                for (int r = first; r < last; ++r) done[static_cast<size_t>(r)].fetch_add(1);
                // Long enough a band for the helpers to wake and take some.
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            });
            running = false;
            ASSERT_FALSE(outside) << helpers << " helpers, job " << job << ": a band outside its job";
            for (int r = 0; r < rows; ++r)
                ASSERT_EQ(done[static_cast<size_t>(r)].load(), 1)
                    << helpers << " helpers, job " << job << " of " << rows << " rows, row " << r;
        }
        EXPECT_EQ(workers.Helpers(), helpers);
        if (helpers > 0) EXPECT_GT(threads.size(), 1u) << "large jobs are shared";
        else EXPECT_EQ(threads.size(), 1u);
    }
}

} // namespace
} // namespace eng
