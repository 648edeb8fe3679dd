/*
 * Runs coroutines on a world's frame loop and checks when they resume, what stops them and when
 * their frames are freed. Host writes journal lines from its update and its routines, so the order
 * of lines shows the order of phases. StartRoutine runs a routine up to its first wait; later
 * parts need world steps. Stopping by name or handle, deactivating the object and destroying it
 * end a routine early and destroy its frame.
 */
#include "platform/anim/Routine.h"

#include "platform/Log.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace eng;
using testsupport::Journal;
using testsupport::StepFrames;
using Lines = std::vector<std::string>;

namespace {

class Host : public Behaviour {
public:
    explicit Host(Journal* j) : j(j) {}
    void Update() override {
        j->Add("update");
        // The exchange empties the callback before calling it, so it runs in one frame and not
        // again.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    std::function<void()> onUpdate;
    Journal* j;

    Routine Steps() {
        j->Add("step0");
        co_await NextFrame();
        j->Add("step1");
        co_await WaitSeconds(0.5f);
        j->Add("step2");
    }
    Routine AtEnd() {
        j->Add("before");
        co_await EndOfFrame();
        j->Add("end-of-frame");
    }
    // The tag is taken by value because the coroutine frame outlives the start call; a reference
    // to a temporary string would dangle at the first resume.
    Routine Forever(std::string tag) {
        for (;;) {
            j->Add(tag);
            co_await NextFrame();
        }
    }
    Routine Child() {
        j->Add("child-start");
        co_await NextFrame();
        j->Add("child-end");
    }
    Routine Parent() {
        j->Add("parent-start");
        co_await Child();
        j->Add("parent-end");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("kaboom");
    }
};

// Lives inside a coroutine frame; its destructor is the proof that the frame was destroyed.
struct FrameSentinel {
    bool* freed;
    ~FrameSentinel() { *freed = true; }
};

// Has no end of its own, so the flag turns true when something destroys the suspended frame.
Routine Holder(bool* freed) {
    FrameSentinel s{freed};
    for (;;) co_await NextFrame();
}

struct RoutineFixture : ::testing::Test {
    // Declared before the world: frames still running at the end of a test
    // are destroyed with the world and write to these.
    bool freed1 = false, freed2 = false;
    Journal j;
    World w;
    // Members initialise in declaration order: the object needs the world, and the host needs the
    // object and the journal.
    GameObject* o = w.CreateObject("Host");
    Host* h = o->AddComponent<Host>(&j);
    void Frame() { w.Step(1.f / 60.f); }
};

} // namespace

TEST_F(RoutineFixture, FirstStepRunsInsideTheStartCall) {
    h->StartRoutine("Steps", h->Steps());
    EXPECT_EQ(j.lines, (Lines{"step0"}));
}

TEST_F(RoutineFixture, NextFrameAndSecondsResumeInTheRoutinePhase) {
    Frame(); // the host's Start
    j.lines.clear();
    h->StartRoutine(h->Steps());
    Frame();
    EXPECT_EQ(j.lines, (Lines{"step0", "update", "step1"}));
    j.lines.clear();
    // 0.5 s at 60 frames a second: the 30th frame after the wait began.
    StepFrames(w, 29);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "step2"), 0);
    Frame();
    EXPECT_EQ(j.lines.back(), "step2");
}

TEST_F(RoutineFixture, EndOfFrameResumesInTheSameFrameAfterUpdates) {
    Frame();
    j.lines.clear();
    // Starting from inside Update puts the first part in the update phase, so the wait ends after
    // this same frame's render.
    h->onUpdate = [&] { h->StartRoutine(h->AtEnd()); };
    int64_t frame = w.clock.frameCount;
    w.onRender = [&] { j.Add("render"); };
    Frame();
    EXPECT_EQ(j.lines, (Lines{"update", "before", "render", "end-of-frame"}));
    EXPECT_EQ(w.clock.frameCount, frame + 1);
}

TEST_F(RoutineFixture, StopByNameStopsOnlyThatNameOnThatObject) {
    Journal j2;
    auto* other = w.CreateObject("Other")->AddComponent<Host>(&j2);
    h->StartRoutine("Sweep", h->Forever("a"));
    h->StartRoutine("Glow", h->Forever("b"));
    other->StartRoutine("Sweep", other->Forever("c"));
    h->StopRoutine("Sweep");
    j.lines.clear();
    j2.lines.clear();
    Frame();
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "a"), 0);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "b"), 1);
    EXPECT_EQ(std::count(j2.lines.begin(), j2.lines.end(), "c"), 1);
    EXPECT_TRUE(h->IsRoutineRunning("Glow"));
    EXPECT_FALSE(h->IsRoutineRunning("Sweep"));
}

TEST_F(RoutineFixture, StoppingOrReplacingFreesTheOldFrame) {
    h->StartRoutine("Hold", Holder(&freed1));
    Frame();
    EXPECT_FALSE(freed1);
    h->StopRoutine("Hold");
    h->StartRoutine("Hold", Holder(&freed2));
    EXPECT_TRUE(freed1);
    EXPECT_FALSE(freed2);
    // The named routine shares this flag and keeps running, so it is the stop by handle that sets
    // it here.
    auto handle = h->StartRoutine(Holder(&freed2));
    h->StopRoutine(handle);
    EXPECT_TRUE(freed2);
}

TEST_F(RoutineFixture, DeactivationAndDestructionEndRoutines) {
    bool freed = false;
    h->StartRoutine(Holder(&freed));
    o->SetActive(false);
    EXPECT_TRUE(freed);
    EXPECT_EQ(w.routines.Count(), 0u);

    LogCapture log;
    EXPECT_FALSE(h->StartRoutine(h->Forever("x"))) << "an inactive object cannot start routines";
    EXPECT_TRUE(log.Contains("inactive"));

    o->SetActive(true);
    bool freed2 = false;
    h->StartRoutine(Holder(&freed2));
    w.Destroy(o);
    // A world step lets the destruction complete while the local flag, which the routine's frame
    // writes to, is still alive.
    Frame();
    EXPECT_TRUE(freed2);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    h->StartRoutine(h->Parent());
    EXPECT_EQ(j.lines, (Lines{"parent-start", "child-start"}));
    j.lines.clear();
    Frame();
    // The child's end and the parent's next part share a frame; returning from a nested routine
    // costs no extra wait.
    EXPECT_EQ(j.lines, (Lines{"update", "child-end", "parent-end"}));
}

TEST_F(RoutineFixture, ThrowingRoutineIsLoggedWithItsNameAndEnds) {
    LogCapture log;
    h->StartRoutine("ShootAni", h->Throws());
    h->StartRoutine("Other", h->Forever("alive"));
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("routine \"ShootAni\" ended by an error: kaboom"));
    EXPECT_FALSE(h->IsRoutineRunning("ShootAni"));
    EXPECT_TRUE(h->IsRoutineRunning("Other"));
}

TEST_F(RoutineFixture, WaitUntilIsCheckedFromTheNextFrame) {
    bool flag = true;
    bool resumed = false;
    struct Local {
        // Parameters are copied into the coroutine frame; the captures of a lambda coroutine would
        // die with the lambda object.
        static Routine Wait(bool* flag, bool* resumed) {
            co_await WaitUntil([flag] { return *flag; });
            *resumed = true;
        }
    };
    h->StartRoutine(Local::Wait(&flag, &resumed));
    EXPECT_FALSE(resumed) << "a true condition still waits for the next frame";
    Frame();
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineFixture, AConditionThatOwnsStateKeepsItsCountAcrossTheWait) {
    auto state = std::make_shared<bool>(false);
    struct Local {
        static Routine Wait(std::shared_ptr<bool> s) {
            std::function<bool()> done = [s] { return *s; };
            co_await WaitUntil(done);
        }
    };
    h->StartRoutine(Local::Wait(state));
    Frame();
    *state = true;
    Frame();
    // The parameter, the function's capture and any copy held by the wait must be gone, leaving
    // the test's own pointer.
    EXPECT_EQ(state.use_count(), 1) << "every copy the routine took is released once";
}
