/*
 * Checks a World's frame and its object tree: lifecycle order, lookups, transforms and siblings.
 * The lifecycle tests attach Recorder components that write lines such as "a.Update" into a
 * Journal, and mostly compare the whole list, so an extra call fails as surely as a missing one.
 * Step drives the frame: Start before Update, with destruction last. The transform tests change
 * local values and compare the world values with worked numbers or with matrices multiplied
 * afresh.
 */
#include "platform/scene/World.h"

#include "platform/Log.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace eng;
using testsupport::Journal;
using testsupport::Recorder;
using Lines = std::vector<std::string>;

TEST(Lifecycle, CreationStepsRunInsideTheConstructionCallAndStartNextFrame) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    {
        // Holds back the creation steps until it goes out of scope, which is why the inner block
        // must end before the journal is compared.
        ConstructionScope scope(w);
        GameObject* root = w.CreateObject("Root");
        root->AddComponent<Recorder>(&j, "root");
        GameObject* kid = w.CreateObject("Kid", root);
        kid->AddComponent<Recorder>(&j, "kid");
        GameObject* off = w.CreateObject("Off", root);
        // Switched off before its component is added, so "off" appears in neither list below.
        off->SetActive(false);
        off->AddComponent<Recorder>(&j, "off");
        EXPECT_TRUE(j.lines.empty()) << "nothing runs while the tree is being built";
    }
    // The steps go object by object, parent first: root gets both Awake and OnEnable before kid
    // gets its Awake.
    EXPECT_EQ(j.lines, (Lines{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    j.lines.clear();
    w.Step(0.016f);
    // Both Starts come before the first Update, so an Update can count on the other object having
    // started.
    EXPECT_EQ(j.lines, (Lines{"root.Start", "kid.Start", "root.Update", "kid.Update"}));
}

TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* o = w.CreateObject("Panel");
    // Must come before AddComponent, so that Awake has to wait for the activation below.
    o->SetActive(false);
    o->AddComponent<Recorder>(&j, "p");
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"p.Awake", "p.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    // The list is cumulative: the second round adds OnDisable and OnEnable but no second Awake.
    EXPECT_EQ(j.lines, (Lines{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeOnce) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B", a);
    GameObject* c = w.CreateObject("C", b);
    // Off before its component is added, so c is never enabled and has nothing to disable when A
    // goes off.
    c->SetActive(false);
    b->AddComponent<Recorder>(&j, "b");
    c->AddComponent<Recorder>(&j, "c");
    // Drops the creation lines of b, leaving only what the deactivation causes.
    j.lines.clear();
    a->SetActive(false);
    EXPECT_EQ(j.lines, (Lines{"b.OnDisable"})) << "C was already inactive";
    // activeInHierarchy takes the ancestors into account; activeSelf is B's own switch, which the
    // parent does not touch.
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
}

TEST(Lifecycle, DestroyFromInsideAnUpdateWaitsForTheEndOfTheFrame) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    auto* ra = a->AddComponent<Recorder>(&j, "a");
    b->AddComponent<Recorder>(&j, "b");
    // Uses up the Starts, so the frame compared below holds no Start lines.
    w.Step(0.016f);
    j.lines.clear();
    ra->onUpdate = [&] { w.Destroy(b); };
    w.Step(0.016f);
    // B still gets its Update in the frame that destroys it; OnDisable and then OnDestroy follow
    // once the updates are done.
    EXPECT_EQ(j.lines, (Lines{"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    j.lines.clear();
    // The lambda would otherwise pass b to Destroy again, a pointer to an object that no longer
    // exists.
    ra->onUpdate = nullptr;
    w.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"a.Update"}));
}

// The update walk keeps which components are started and on beside its list:
// every switch, even one made by an earlier update of the same frame, counts
// from the next component it reaches.
TEST(Lifecycle, UpdatesFollowEverySwitchOnAndOffAtOnce) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    GameObject* c = w.CreateObject("C");
    auto* ra = a->AddComponent<Recorder>(&j, "a");
    auto* rb = b->AddComponent<Recorder>(&j, "b");
    c->AddComponent<Recorder>(&j, "c");
    w.Step(0.016f);
    struct Case {
        const char* what;
        std::function<void()> inA;  ///< done by A's update
        Lines frame;                ///< what that frame runs
        Lines next;                 ///< and the frame after
    };
    // The cases share one tree and run in order, each starting from what the one before left: the
    // second turns on what the first turned off, and the last leaves both B and C inactive.
    const Case cases[] = {
        {"B's object off", [&] { b->SetActive(false); }, {"a.Update", "b.OnDisable", "c.Update"}, {"a.Update", "c.Update"}},
        {"B's object on again", [&] { b->SetActive(true); }, {"a.Update", "b.OnEnable", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"B switched off", [&] { rb->SetEnabled(false); }, {"a.Update", "b.OnDisable", "c.Update"}, {"a.Update", "c.Update"}},
        {"B switched on", [&] { rb->SetEnabled(true); }, {"a.Update", "b.OnEnable", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"a parent of C off", [&] { c->SetParent(b); b->SetActive(false); },
         {"a.Update", "b.OnDisable", "c.OnDisable"}, {"a.Update"}},
    };
    for (const Case& k : cases) {
        j.lines.clear();
        // A was created first and updates first, so the switch is made before the walk reaches B
        // and C in the same frame.
        ra->onUpdate = k.inA;
        w.Step(0.016f);
        EXPECT_EQ(j.lines, k.frame) << k.what;
        j.lines.clear();
        // The next frame then shows the settled state, without the switch being made again.
        ra->onUpdate = nullptr;
        w.Step(0.016f);
        EXPECT_EQ(j.lines, k.next) << k.what << ", the frame after";
    }
    // A component added and switched on waits for its Start before updating.
    j.lines.clear();
    a->AddComponent<Recorder>(&j, "late");
    w.Step(0.016f);
    // The new component starts and updates within one frame, after the older one on the same
    // object. B and C are missing because the last case left them off.
    EXPECT_EQ(j.lines, (Lines{"late.Awake", "late.OnEnable", "late.Start", "a.Update", "late.Update"}));
}

TEST(Lifecycle, AnErrorInAStepIsLoggedAndTheFrameGoesOn) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    auto* r = w.CreateObject("Bad")->AddComponent<Recorder>(&j, "bad");
    w.CreateObject("Good")->AddComponent<Recorder>(&j, "good");
    r->onUpdate = [] { throw std::runtime_error("boom"); };
    LogCapture log;
    w.Step(0.016f);
    EXPECT_TRUE(log.Contains("Update on /Bad: boom"));
    // Good was created after Bad, so its line shows that the walk went on past the exception.
    EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "good.Update"), j.lines.end());
}

TEST(Find, ByPathNameAndTag) {
    World w;
    GameObject* canvas = w.CreateObject("Canvas");
    GameObject* home = w.CreateObject("Home", canvas);
    GameObject* play = w.CreateObject("Play", home);
    play->tag = "Button";
    GameObject* hidden = w.CreateObject("Hidden", canvas);
    hidden->SetActive(false);

    EXPECT_EQ(w.Find("/Canvas/Home/Play"), play);
    EXPECT_EQ(w.Find("Canvas/Home/Play"), play);
    // A bare name is looked up at any depth: Play lies two levels below the root.
    EXPECT_EQ(w.Find("Play"), play);
    EXPECT_EQ(w.Find("/Canvas/Hidden"), hidden) << "paths reach inactive objects";
    EXPECT_EQ(w.Find("Hidden"), nullptr) << "bare names find active objects only";
    EXPECT_EQ(w.Find("/Canvas/Nope"), nullptr);
    EXPECT_EQ(canvas->Find("Home/Play"), play);
    EXPECT_EQ(w.FindWithTag("Button"), play);
    EXPECT_EQ(play->Path(), "/Canvas/Home/Play");
    // The tag is a plain field changed without telling the world, so the lookup has to go by its
    // present value.
    play->tag = "PassBall";
    EXPECT_EQ(w.FindWithTag("Button"), nullptr);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    World w;
    GameObject* p = w.CreateObject("P");
    p->transform.localPosition = {10, 0};
    p->transform.localRotation = 90;
    p->transform.localScale = {2, 2, 1};
    GameObject* c = w.CreateObject("C", p);
    c->transform.localPosition = {1, 0};
    // Worked through: (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved
    // by (10, 0) to (10, 2).
    Vec3 pos = c->transform.position();
    EXPECT_NEAR(pos.x, 10, 1e-4);
    EXPECT_NEAR(pos.y, 2, 1e-4);
    EXPECT_NEAR(c->transform.rotation(), 90, 1e-4);

    // The way back: (10, 4) less the parent's (10, 0) is (0, 4), turned back by 90 degrees (4, 0),
    // and halved (2, 0).
    c->transform.SetPosition({10, 4});
    EXPECT_NEAR(c->transform.localPosition.x, 2, 1e-4);
    EXPECT_NEAR(c->transform.localPosition.y, 0, 1e-4);

    // With true the world placement is kept, so the local scale has to take over the parent's
    // factor of 2.
    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform.position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform.position().y, 4, 1e-4);
    EXPECT_NEAR(c->transform.localScale.x, 2, 1e-4);
}

// World matrices are kept between reads; a change anywhere above must show,
// and the kept value must be exactly what the chain gives when multiplied afresh.
TEST(Transform, KeptWorldMatricesFollowEveryChangeAndNothingElse) {
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B", a);
    GameObject* c = w.CreateObject("C", b);
    GameObject* d = w.CreateObject("D");
    // Multiplies from the object up to its root, each parent on the left, using local matrices
    // only, so no kept value can slip into the expected result.
    auto fresh = [](const GameObject* o) {
        Affine m = o->transform.LocalMatrix();
        for (const GameObject* p = o->Parent(); p; p = p->Parent()) m = p->transform.LocalMatrix() * m;
        return m;
    };
    // Compares with == and no tolerance: the kept matrix has to equal the fresh product exactly,
    // which needs the same order of multiplication.
    auto same = [](const Affine& x, const Affine& y) {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    };
    struct Row {
        const char* what;
        void (*change)(GameObject* a, GameObject* b, GameObject* c, GameObject* d);
        // A change of z alone counts as no move, since the matrix terms compared above are those
        // of the plane.
        bool moves;  // whether C's world matrix changes
    };
    // Rows run in order on one tree, each from the state the last one left; the final row needs B
    // to be under D.
    const Row rows[] = {
        {"nothing", [](GameObject*, GameObject*, GameObject*, GameObject*) {}, false},
        {"own position", [](GameObject*, GameObject*, GameObject* c, GameObject*) { c->transform.localPosition = {1, 2, 0}; }, true},
        {"own z only", [](GameObject*, GameObject*, GameObject* c, GameObject*) { c->transform.localPosition.z = 5; }, false},
        {"parent rotation", [](GameObject*, GameObject* b, GameObject*, GameObject*) { b->transform.localRotation = 30; }, true},
        {"root scale", [](GameObject* a, GameObject*, GameObject*, GameObject*) { a->transform.localScale = {2, 3, 1}; }, true},
        {"root position", [](GameObject* a, GameObject*, GameObject*, GameObject*) { a->transform.localPosition.x += 0.1f; }, true},
        {"unrelated object", [](GameObject*, GameObject*, GameObject*, GameObject* d) { d->transform.localRotation = 45; }, false},
        {"re-parented", [](GameObject*, GameObject* b, GameObject*, GameObject* d) {
             // D already has the rotation of 45 from the row before, so B lands under a parent
             // clearly unlike A. Passing false lets the world placement change with the parent.
             d->transform.localPosition = {7, 0, 0};
             b->SetParent(d, false);
         }, true},
        {"parent back with the same values", [](GameObject* a, GameObject* b, GameObject*, GameObject*) { b->SetParent(a, false); }, true},
    };
    for (const Row& r : rows) {
        // Stamps are only compared for equality: a stamp must differ after a change that moves C
        // and stay the same otherwise.
        const uint64_t before = c->transform.WorldStamp();
        const Affine was = c->transform.WorldMatrix();
        r.change(a, b, c, d);
        EXPECT_EQ(c->transform.WorldStamp() != before, r.moves) << r.what;
        EXPECT_TRUE(same(c->transform.WorldMatrix(), fresh(c))) << r.what;
        if (!r.moves) {
            EXPECT_TRUE(same(c->transform.WorldMatrix(), was)) << r.what;
        }
    }
    // Inside a window promised unchanging, a read is not walked again; after it, it is.
    {
        // The promise lasts as long as this object, so the block has to close before A is moved
        // below.
        Transform::Unchanging reading;
        const uint64_t stamp = c->transform.WorldStamp();
        EXPECT_EQ(c->transform.WorldStamp(), stamp);
    }
    const Affine was = c->transform.WorldMatrix();
    a->transform.localPosition.y += 1;
    EXPECT_FALSE(same(c->transform.WorldMatrix(), was));
    EXPECT_TRUE(same(c->transform.WorldMatrix(), fresh(c)));
}

TEST(Hierarchy, SiblingOrderAndCycles) {
    World w;
    GameObject* p = w.CreateObject("P");
    GameObject* a = w.CreateObject("A", p);
    GameObject* b = w.CreateObject("B", p);
    a->SetAsLastSibling();
    // Children were created as A, B; moving A last gives B, A, which puts A at index 1.
    EXPECT_EQ(p->Children(), (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(a->SiblingIndex(), 1);
    LogCapture log;
    // A is a child of P, so this would close a loop. It is refused with a log line, and P stays a
    // root.
    p->SetParent(a);
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}
