// What an app leaves behind when it goes: no worker thread, and no
// background answer that had not come yet.
#include "platform/JobQueue.h"
#include "platform/packages/AnalyticsPackage.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace eng;
using eng::test::GameHarness;

TEST(AppTeardown, AnAnswerStillQueuedIsDroppedAndNoWorkerStays) {
    JobQueue& jobs = JobQueue::Shared();
    std::optional<GameHarness> game(std::in_place);
    game->Frames(2);

    // Every worker held inside a job, so the analytics answer has to queue.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::latch inHand(jobs.MaxWorkers());
    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<JobStrand>> held;
    for (int i = 0; i < jobs.MaxWorkers(); ++i) {
        held.push_back(std::make_unique<JobStrand>("held " + std::to_string(i)));
        held.back()->Post([&] {
            inHand.count_down();
            opened.wait();
            ++finished;
        });
    }
    inHand.wait();
    std::atomic<bool> answered{false};
    AnalyticsPackage::CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });

    // The held jobs go on once the app has begun to stop the queue.
    std::promise<void> stopping;
    std::atomic<bool> told{false};
    JobClient watch("stop watch", [] { return false; }, jobs, [&] {
        if (!told.exchange(true)) stopping.set_value();
    });
    std::thread release([&] {
        stopping.get_future().wait();
        gate.set_value();
    });
    game.reset();
    release.join();

    EXPECT_EQ(finished, jobs.MaxWorkers()) << "the app went before the jobs in hand ended";
    EXPECT_FALSE(answered) << "an answer not given when the app went came all the same";
    EXPECT_EQ(jobs.Workers(), 0);
    AnalyticsPackage::Reset();
}
