#include "platform/audio/ClipBaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
namespace {
using namespace std::chrono_literals;

// A baker whose worker is held inside a first job until Release().
struct HeldBaker {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;
    std::promise<void> taken;
    std::shared_future<AudioClip::Pcm> first;
    // Last, so it goes first: its worker may still be running a job that
    // writes into the members above while it is joined.
    ClipBaker baker;

    HeldBaker() {
        first = baker.Bake("held", [this, job = Job("held", opened)] {
            taken.set_value();
            return job();
        }, false);
        taken.get_future().wait();  // the worker is inside the held job
    }
    ClipBaker::Make Job(std::string name, std::shared_future<void> wait = {}) {
        return [this, name, wait] {
            if (wait.valid()) wait.wait();
            std::lock_guard lock(mutex);
            order.push_back(name);
            return AudioClip::Pcm(4, static_cast<int16_t>(order.size()));
        };
    }
    void Release() {
        if (released) return;
        released = true;
        gate.set_value();
    }
    // A test that stops early still lets the worker out before the join.
    ~HeldBaker() { Release(); }
    bool released = false;
};
} // namespace

TEST(ClipBaker, RunsInQueueOrderUrgentFirstAndHurriedToTheFront) {
    HeldBaker h;
    auto a = h.baker.Bake("a", h.Job("a"), false);
    auto b = h.baker.Bake("b", h.Job("b"), false);
    auto c = h.baker.Bake("c", h.Job("c"), false);
    auto now = h.baker.Bake("now", h.Job("now"), true);
    // The queue stood at now, a, b, c; hurrying c puts it ahead even of the urgent job.
    h.baker.Hurry("c");
    h.baker.Hurry("nothing queued by this name");
    EXPECT_EQ(a.wait_for(0s), std::future_status::timeout);
    h.Release();
    ASSERT_EQ(a.get().size(), 4u);
    // One worker runs the queue and b is last in it, so the list is complete once b is done.
    b.wait();
    std::lock_guard lock(h.mutex);
    EXPECT_EQ(h.order, (std::vector<std::string>{"held", "c", "now", "a", "b"}));
    EXPECT_EQ(h.baker.Queued(), 0u);
}

TEST(ClipBaker, GoingAwayWithJobsQueuedEndsAfterTheJobInHand) {
    std::shared_future<AudioClip::Pcm> queued;
    {
        HeldBaker h;
        queued = h.baker.Bake("never", h.Job("never"), false);
        h.Release();
        // h.baker joins here: the held job finishes, the queued one may or may not run.
    }
    // Ready covers a value and an error alike, so a job that never ran must still not leave its
    // waiter hanging.
    EXPECT_EQ(queued.wait_for(0s), std::future_status::ready);
}

TEST(ClipBaker, AJobThatThrowsReachesItsWaiter) {
    ClipBaker baker;
    auto f = baker.Bake("bad", []() -> AudioClip::Pcm { throw std::runtime_error("no"); }, false);
    EXPECT_THROW(f.get(), std::runtime_error);
    // The worker has to outlive the exception and go on to later jobs.
    auto g = baker.Bake("good", [] { return AudioClip::Pcm(2, 7); }, false);
    EXPECT_EQ(g.get(), AudioClip::Pcm(2, 7));
}

} // namespace eng
