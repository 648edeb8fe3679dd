/*
 * Checks that a Handle goes absent once its object is destroyed, in a World where Destroy takes
 * effect at the end of a Step. The tests build a small tree, destroy or mismatch something and
 * then read the handles: Get gives null for an absent object, while dereferencing throws
 * MissingReference.
 */
#include "platform/scene/Object.h"

#include "platform/scene/World.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace eng;
using testsupport::Journal;
using testsupport::Recorder;

TEST(Handle, TestsAbsentOnlyAfterTheEndOfTheFrame) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* o = w.CreateObject("Cup");
    auto* r = o->AddComponent<Recorder>(&j, "r");
    Handle<GameObject> ho(o);
    Handle<Recorder> hr(r);

    w.Destroy(o);
    EXPECT_TRUE(ho) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(hr);
    w.Step(1.f / 60);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_EQ(ho.Get(), nullptr);
    EXPECT_THROW(ho->name, MissingReference);
}

TEST(Handle, ReusedSlotDoesNotReviveAnOldHandle) {
    World w;
    Handle<GameObject> old(w.CreateObject("A"));
    w.Destroy(old.Get());
    w.Step(0.016f);
    // B may take the storage A left behind, so the old handle has to tell the two apart by more
    // than position.
    GameObject* fresh = w.CreateObject("B");
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh->name, "B");
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(Handle, WrongTypeGivesNull) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* o = w.CreateObject("A");
    Handle<Object> asObject(o);
    EXPECT_EQ(asObject.As<Recorder>().Get(), nullptr);
    EXPECT_EQ(asObject.As<GameObject>().Get(), o);
    Handle<Recorder> none;
    EXPECT_FALSE(none);
    EXPECT_THROW(*none, MissingReference);
}

TEST(Handle, ChildrenGoWithTheirParent) {
    World w;
    GameObject* parent = w.CreateObject("Level");
    // Handles rather than raw pointers, since both objects are gone after the Step and a raw
    // pointer could not be tested then.
    Handle<GameObject> child(w.CreateObject("Floor", parent));
    Handle<GameObject> grandchild(w.CreateObject("Cup", child.Get()));
    w.Destroy(parent);
    w.Step(0.016f);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(w.Roots().empty());
}
