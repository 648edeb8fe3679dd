/*
 * Steps a World by hand in frames of 1/60 s and watches particle systems in it: a burst ages and
 * dies, and an emitter fills up to its cap. The drawing tests then build a DrawList from such a
 * world and check where the items land in pixels, for particles and for a text on a world object.
 * Those positions come from the screen size and the camera, so both are set up before Build.
 */
#include "platform/fx/ParticleSystem.h"

#include "platform/Random.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(ParticleSystem, BurstParticlesMoveFadeAndDie) {
    Random::Seed(7);
    World w;
    auto* ps = w.CreateObject("Stars")->AddComponent<ParticleSystem>();
    ps->def.lifetime = 0.5f;
    // Without jitter all 20 particles share one lifetime and die together at 0.5 s.
    ps->def.lifetimeJitter = 0;
    ps->def.gravity = 10;
    ps->Burst(20);
    ASSERT_EQ(ps->Particles().size(), 20u);
    for (int i = 0; i < 15; ++i) w.Step(1.f / 60);
    // Refers into the live particle list, so it must not be used after the next Step. At 15
    // frames, or 0.25 s, the particles are halfway through their life.
    const auto& p = ps->Particles().front();
    EXPECT_GT(p.age, 0.2f);
    EXPECT_LT(ps->ColorAt(p).a, 1.f);
    EXPECT_LT(ps->SizeAt(p), ps->def.startSize);
    // 45 frames in total make 0.75 s, well past the lifetime.
    for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, EmitterRateAndCap) {
    World w;
    auto* ps = w.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    // Much longer than the test runs, so no particle dies and the count shows emission alone:
    // about one per frame at a rate of 60.
    ps->def.lifetime = 10;
    ps->rate = 60;
    ps->maxParticles = 25;
    ps->Play();
    for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
    EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 19, 2);
    for (int i = 0; i < 60; ++i) w.Step(1.f / 60);
    // 80 frames would have emitted about 80 particles without the cap.
    EXPECT_EQ(ps->Particles().size(), 25u);
    ps->Stop(true);
    EXPECT_TRUE(ps->Particles().empty());
}

#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Screen.h"

TEST(ParticleSystem, LiveParticlesAreDrawnWhereTheirEmitterIs) {
    Screen::Set(540, 1170);
    World w;
    w.CreateObject("MainCamera")->AddComponent<Camera>();
    auto* ps = w.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->gameObject()->transform.localPosition = {2, 0};
    // With no speed, and no Step before Build, the particles stay exactly at the emitter.
    ps->def.speed = 0;
    ps->def.speedJitter = 0;
    ps->def.startSize = 1;
    ps->Burst(3);
    DrawList list;
    list.Build(w);
    ASSERT_EQ(list.Items().size(), 3u);
    const auto& it = list.Items()[0];
    EXPECT_EQ(it.sprite, "ui/disc");
    // Corners 0 and 2 lie opposite each other, so their average is the centre.
    Vec2 centre = (it.corners[0] + it.corners[2]) * 0.5f;
    // About 51.5 pixels per world unit, which puts an emitter 2 units to the right at x = 270 +
    // 103 = 373.
    float ppu = 1170.f / 22.72f;
    EXPECT_NEAR(centre.x, 270 + 2 * ppu, 0.5f);
    EXPECT_NEAR(centre.y, 585, 0.5f);
    ps->Stop(true);
    // Build starts the list afresh, so the three earlier items must be gone.
    list.Build(w);
    EXPECT_TRUE(list.Items().empty());
}

#include "platform/ui/Text.h"

TEST(WorldLabels, ATextOnAWorldObjectIsDrawnAtItsPlace) {
    Screen::Set(540, 1170);
    World w;
    w.CreateObject("MainCamera")->AddComponent<Camera>();
    GameObject* label = w.CreateObject("LevelText");
    label->transform.localPosition = {1.5f, 0.5f};
    auto* t = label->AddComponent<Text>();
    t->text = "12";
    t->fontSize = 60;
    DrawList list;
    list.Build(w);
    ASSERT_EQ(list.Items().size(), 1u);
    const auto& it = list.Items()[0];
    EXPECT_EQ(it.kind, DrawItem::Kind::Text);
    float ppu = 1170.f / 22.72f; // pixels per world unit
    Vec2 centre = (it.corners[0] + it.corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 270 + 1.5f * ppu, 0.5f);
    // Subtracted because world y points up and screen y down: 585 - 25.7 = 559.3.
    EXPECT_NEAR(centre.y, 585 - 0.5f * ppu, 0.5f);
    // 60 * 51.5 / 100 is about 30.9 pixels.
    EXPECT_NEAR(it.text.fontSize, 60 * ppu / 100, 0.01f) << "layout units are hundredths of a world unit";
}
