#include "platform/JobQueue.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace eng {
namespace {
using namespace std::chrono_literals;

// Learns when a stop of its queue has begun: a stop hands every client what it drops.
struct StopWatch {
    std::promise<void> begun;
    std::atomic<bool> told{false};
    JobClient client;
    explicit StopWatch(JobQueue& q)
        : client("stop watch", [] { return false; }, q, [this] {
              if (!told.exchange(true)) begun.set_value();
          }) {}
};

} // namespace

// Four threads post to three strands at once: each strand runs its jobs one
// at a time, each poster's jobs in the order posted, and none is lost.
TEST(JobQueue, JobsPostedFromManyThreadsKeepEachStrandsOrder) {
    JobQueue q(3);
    constexpr int kPosters = 4, kJobs = 200, kStrands = 3;
    struct Seen {
        std::vector<std::pair<int, int>> order;  // (poster, job); the strand orders the writes
        std::atomic<int> running{0};
        std::atomic<bool> overlapped{false};
    } seen[kStrands];
    std::vector<std::unique_ptr<JobStrand>> strands;
    for (int s = 0; s < kStrands; ++s) strands.push_back(std::make_unique<JobStrand>("strand " + std::to_string(s), q));

    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int j = 0; j < kJobs; ++j)
                for (int s = 0; s < kStrands; ++s)
                    strands[s]->Post([&seen, s, p, j] {
                        Seen& x = seen[s];
                        if (x.running.fetch_add(1) != 0) x.overlapped = true;
                        x.order.emplace_back(p, j);
                        x.running.fetch_sub(1);
                    });
        });
    for (auto& t : posters) t.join();
    for (auto& s : strands) s->Finish();

    EXPECT_LE(q.Workers(), 3);
    for (int s = 0; s < kStrands; ++s) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(seen[s].overlapped) << "two jobs of one strand ran at once";
        ASSERT_EQ(seen[s].order.size(), size_t{kPosters * kJobs});
        int next[kPosters] = {};
        for (auto [p, j] : seen[s].order) EXPECT_EQ(j, next[p]++) << "poster " << p;
        EXPECT_EQ(strands[s]->Queued(), 0u);
    }
}

// A stop with jobs queued behind one in hand waits for that one, drops the
// rest and ends the workers; a later post starts them again.
TEST(JobQueue, AStopWaitsForTheJobInHandAndDropsTheQueuedOnes) {
    JobQueue q(2);
    StopWatch watch(q);
    JobStrand strand("held", q);
    std::promise<void> gate, started;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> heldDone{false};
    std::atomic<int> queuedRan{0};
    strand.Post([&] {
        started.set_value();
        opened.wait();
        heldDone = true;
    });
    for (int i = 0; i < 3; ++i) strand.Post([&] { ++queuedRan; });
    started.get_future().wait();

    bool doneWhenStopped = false;
    std::thread stopper([&] {
        q.Stop();
        doneWhenStopped = heldDone;
    });
    watch.begun.get_future().wait();
    gate.set_value();
    stopper.join();

    EXPECT_TRUE(doneWhenStopped) << "the stop returned before the job in hand ended";
    EXPECT_EQ(queuedRan, 0);
    EXPECT_EQ(strand.Queued(), 0u);
    EXPECT_EQ(q.Workers(), 0);

    strand.Post([&] { ++queuedRan; });
    strand.Finish();
    EXPECT_EQ(queuedRan, 1);
}

TEST(JobQueue, AJobThatThrowsIsLoggedAndTheNextOneRuns) {
    JobQueue q(1);
    JobStrand strand("sums", q);
    LogCapture log;
    std::atomic<int> ran{0};
    strand.Post([] { throw std::runtime_error("out of range"); });
    strand.Post([] { throw 7; });
    strand.Post([&] { ++ran; });
    strand.Finish();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("the sums failed: out of range"));
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("[Jobs]") != std::string::npos; }),
              2);
}

// A client's planned step moves to the time last asked for; a plain wake
// keeps the earlier time.
TEST(JobQueue, AWakeAtMovesThePlannedStep) {
    JobQueue q(1);
    std::atomic<int> steps{0};
    JobClient client("timed", [&] {
        ++steps;
        return false;
    }, q);
    const auto later = JobQueue::Clock::now() + 1h;
    client.WakeAt(later);
    client.WakeAt(JobQueue::Clock::now());
    client.Finish();  // would wait an hour had the first plan stood
    EXPECT_EQ(steps, 1);
    client.WakeAt(later);
    client.Wake();
    client.Finish();
    EXPECT_EQ(steps, 2);
    // Closed with a step planned for later: it never runs, and closing does not wait for it.
    client.WakeAt(later);
    client.Close();
    EXPECT_EQ(steps, 2);
}

} // namespace eng
