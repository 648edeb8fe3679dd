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
        ConstructionScope scope(w);
        GameObject* root = w.CreateObject("Root");
        root->AddComponent<Recorder>(&j, "root");
        GameObject* kid = w.CreateObject("Kid", root);
        kid->AddComponent<Recorder>(&j, "kid");
        GameObject* off = w.CreateObject("Off", root);
        off->SetActive(false);
        off->AddComponent<Recorder>(&j, "off");
        EXPECT_TRUE(j.lines.empty()) << "nothing runs while the tree is being built";
    }
    EXPECT_EQ(j.lines, (Lines{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    j.lines.clear();
    w.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"root.Start", "kid.Start", "root.Update", "kid.Update"}));
}

TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* o = w.CreateObject("Panel");
    o->SetActive(false);
    o->AddComponent<Recorder>(&j, "p");
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"p.Awake", "p.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeOnce) {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B", a);
    GameObject* c = w.CreateObject("C", b);
    c->SetActive(false);
    b->AddComponent<Recorder>(&j, "b");
    c->AddComponent<Recorder>(&j, "c");
    j.lines.clear();
    a->SetActive(false);
    EXPECT_EQ(j.lines, (Lines{"b.OnDisable"})) << "C was already inactive";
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
    w.Step(0.016f);
    j.lines.clear();
    ra->onUpdate = [&] { w.Destroy(b); };
    w.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    j.lines.clear();
    ra->onUpdate = nullptr;
    w.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"a.Update"}));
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
    EXPECT_EQ(w.Find("Play"), play);
    EXPECT_EQ(w.Find("/Canvas/Hidden"), hidden) << "paths reach inactive objects";
    EXPECT_EQ(w.Find("Hidden"), nullptr) << "bare names find active objects only";
    EXPECT_EQ(w.Find("/Canvas/Nope"), nullptr);
    EXPECT_EQ(canvas->Find("Home/Play"), play);
    EXPECT_EQ(w.FindWithTag("Button"), play);
    EXPECT_EQ(play->Path(), "/Canvas/Home/Play");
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
    Vec3 pos = c->transform.position();
    EXPECT_NEAR(pos.x, 10, 1e-4);
    EXPECT_NEAR(pos.y, 2, 1e-4);
    EXPECT_NEAR(c->transform.rotation(), 90, 1e-4);

    c->transform.SetPosition({10, 4});
    EXPECT_NEAR(c->transform.localPosition.x, 2, 1e-4);
    EXPECT_NEAR(c->transform.localPosition.y, 0, 1e-4);

    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform.position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform.position().y, 4, 1e-4);
    EXPECT_NEAR(c->transform.localScale.x, 2, 1e-4);
}

TEST(Hierarchy, SiblingOrderAndCycles) {
    World w;
    GameObject* p = w.CreateObject("P");
    GameObject* a = w.CreateObject("A", p);
    GameObject* b = w.CreateObject("B", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->Children(), (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(a->SiblingIndex(), 1);
    LogCapture log;
    p->SetParent(a);
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}
