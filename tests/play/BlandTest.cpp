#include "play/Bland.h"

#include "PlayScene.h"
#include "platform/render/PostMaterial.h"
#include "platform/scene/World.h"
#include "ui/NoBlurCanvus.h"

#include "platform/render/RenderTestSupport.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneRenderer.h"
#include "support/DrawnBoxes.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

#include <algorithm>

using play::test::PlayScene;

namespace {
struct Values {
    int radius, down, iter;
};
void ExpectBlur(Values v, const std::string& when) {
    EXPECT_FLOAT_EQ(Bland::BlurRadius, float(v.radius)) << when;
    EXPECT_EQ(Bland::downSample, v.down) << when;
    EXPECT_EQ(Bland::iteration, v.iter) << when;
}
char kA, kB; // two overlays, by address
} // namespace

TEST(Bland, RaiseAndLowerStepThroughWholeNumbers) {
    PlayScene s;
    ASSERT_NE(Bland::instance, nullptr);
    ASSERT_TRUE(NoBlurCanvus::instance && NoBlurCanvus::instance->MainCamera) << "the tweens run on the main camera";
    EXPECT_FALSE(Bland::instance->enabled()) << "off until an overlay raises it";
    Bland::Raise(&kA);
    EXPECT_TRUE(Bland::instance->enabled());
    ExpectBlur({0, 0, 0}, "raise, 0 s");
    // Linear 0.3 s tweens, cut toward zero: 7 frames = 0.117 s, 13 frames = 0.217 s.
    s.game.Frames(7);
    ExpectBlur({0, 1, 1}, "raise, 0.12 s");
    s.game.Frames(6);
    ExpectBlur({0, 2, 2}, "raise, 0.22 s");
    s.game.Seconds(0.2f);
    ExpectBlur({1, 3, 3}, "raise ends on its end values");

    bool lowered = false;
    Bland::Lower(&kA, [&] { lowered = true; });
    s.game.Frames(7);
    ExpectBlur({0, 1, 1}, "lower, 0.12 s");
    EXPECT_TRUE(Bland::instance->enabled());
    EXPECT_FALSE(lowered);
    s.game.Frames(6);
    ExpectBlur({0, 0, 0}, "lower, 0.22 s");
    s.game.Seconds(0.2f);
    ExpectBlur({0, 0, 0}, "lower ends at zero");
    EXPECT_TRUE(lowered);
    EXPECT_FALSE(Bland::instance->enabled()) << "switched off once lowered";
}

// Overlays share the blur: it stays on while any of them still holds it.
TEST(Bland, StaysOnWhileAnyOwnerHoldsIt) {
    PlayScene s;
    Bland::Raise(&kA);
    s.game.Frames(3);
    Bland::Raise(&kB);
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 3}, "both up");
    bool aDone = false, bDone = false;
    Bland::Lower(&kA, [&] { aDone = true; });
    EXPECT_TRUE(aDone) << "the first closer goes on at once";
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 3}, "still held by the other overlay");
    EXPECT_TRUE(Bland::Held());
    EXPECT_TRUE(Bland::instance->enabled());
    Bland::Lower(&kB, [&] { bDone = true; });
    s.game.Seconds(0.4f);
    EXPECT_TRUE(bDone);
    ExpectBlur({0, 0, 0}, "last owner gone");
    EXPECT_FALSE(Bland::Held());
    EXPECT_FALSE(Bland::instance->enabled());
}

// Each holder asks for its own number of cycles: the blur runs at the
// strongest, and settles back when the stronger holder lets go.
TEST(Bland, RunsAtTheStrongestHoldersCycles) {
    PlayScene s;
    Bland::Raise(&kA, 2);
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 2}, "a weaker holder alone");
    Bland::Raise(&kB);
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 3}, "a stronger one on top");
    bool bDone = false;
    Bland::Lower(&kB, [&] { bDone = true; });
    EXPECT_TRUE(bDone) << "the weaker holder keeps it on";
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 2}, "back to the weaker holder's strength");
    EXPECT_TRUE(Bland::instance->enabled());
    Bland::Lower(&kA);
    s.game.Seconds(0.4f);
    ExpectBlur({0, 0, 0}, "nobody holds it");
    EXPECT_FALSE(Bland::instance->enabled());
}

TEST(Bland, RaiseDuringALowerGoesBackUp) {
    PlayScene s;
    Bland::Raise(&kA);
    s.game.Seconds(0.4f);
    bool lowered = false;
    Bland::Lower(&kA, [&] { lowered = true; });
    s.game.Frames(9);
    Bland::Raise(&kB);
    EXPECT_TRUE(lowered) << "the closer's continuation still runs";
    EXPECT_GE(Bland::downSample, 1) << "climbs from where it stood, not from 0";
    s.game.Seconds(0.4f);
    ExpectBlur({1, 3, 3}, "back up");
    EXPECT_TRUE(Bland::instance->enabled());
}

TEST(Bland, LowerWithoutAHoldRunsItsContinuation) {
    PlayScene s;
    bool lowered = false;
    Bland::Lower(&kA, [&] { lowered = true; });
    s.game.Seconds(0.4f);
    EXPECT_TRUE(lowered);
    EXPECT_FALSE(Bland::instance->enabled());
}

// The render step on a real device: a sharp edge comes out soft, and no
// material means nothing drawn (the renderer then shows the picture plain).
TEST(Bland, RenderStepBlursAndPassesThroughWithoutAMaterial) {
    auto d = eng::test::Headless(64, 64);
    ASSERT_TRUE(d);
    eng::World w;
    Bland* b = w.CreateObject("Camera")->AddComponent<Bland>();
    eng::RenderTarget* pic = d->AcquireTarget(64, 64);
    d->SetTarget(pic);
    d->Clear(eng::Color::Black());
    d->DrawRect({.rect = {32, 0, 32, 64}, .color = eng::Color::White()});
    d->SetTarget(nullptr);

    auto render = [&](int down, int iter, float radius) {
        Bland::downSample = down;
        Bland::iteration = iter;
        Bland::BlurRadius = radius;
        d->SetTarget(nullptr);
        d->Clear(eng::Color::Bytes(255, 0, 255));
        bool drawn = b->OnRenderImage(*d, *pic);
        return std::pair{drawn, d->ReadPixels()};
    };
    auto [plain, p0] = render(0, 0, 0);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(eng::test::Near(p0.At(31, 32), eng::Color::Black())) << "0, 0: the picture unchanged";
    EXPECT_TRUE(eng::test::Near(p0.At(32, 32), eng::Color::White()));

    auto [blurred, p1] = render(1, 3, 1); // half size: the blur reaches 12 pixels
    EXPECT_TRUE(blurred);
    const float left = p1.At(26, 32).r, right = p1.At(37, 32).r;
    EXPECT_GT(left, 0.05f) << "light bleeds over the edge";
    EXPECT_LT(right, 0.95f) << "and dark into the light";
    EXPECT_LT(left, right);
    EXPECT_NEAR(p1.At(2, 32).r, 0, 0.05f) << "far from the edge it stays dark";

    Bland* other = w.CreateObject("Camera2")->AddComponent<Bland>();
    other->shader = "Hidden/NoSuchShader";
    d->SetTarget(nullptr);
    d->Clear(eng::Color::Bytes(255, 0, 255));
    EXPECT_FALSE(other->OnRenderImage(*d, *pic)) << "no material: the renderer shows the picture plain";
    EXPECT_TRUE(eng::test::Near(d->ReadPixels().At(10, 10), eng::Color::Bytes(255, 0, 255))) << "nothing drawn";
}

// At zero strength (the first and last frames of a raise or a lower) the
// picture is copied straight through: the pixels the two copies through a
// pair of full-size targets gave, and no target of its own is made.
TEST(Bland, AtZeroStrengthThePictureGoesStraightThrough) {
    auto d = eng::test::Headless(64, 48);
    ASSERT_TRUE(d);
    eng::World w;
    Bland* b = w.CreateObject("Camera")->AddComponent<Bland>();
    eng::RenderTarget* pic = d->AcquireTarget(64, 48);
    d->SetTarget(pic);
    d->Clear(eng::Color::Bytes(20, 40, 60));
    d->DrawCircle({.center = {30, 20}, .radius = 15.5f, .color = eng::Color(1, 0.5f, 0.25f, 0.6f)});
    d->DrawRect({.rect = {40, 5, 17, 30}, .color = eng::Color(0.2f, 0.9f, 0.4f, 0.8f), .radius = 5});
    d->SetTarget(nullptr);

    // What the full path gave at 0, 0: into a target of the picture's size and back.
    eng::RenderTarget* a = d->AcquireTarget(64, 48);
    eng::PostMaterial::Copy(*d, *pic, a);
    d->Clear(eng::Color::Bytes(255, 0, 255));
    eng::PostMaterial::Copy(*d, *a, nullptr);
    const eng::PixelImage before = d->ReadPixels();
    d->ReleaseTarget(a);

    Bland::downSample = 0;
    Bland::iteration = 0;
    Bland::BlurRadius = 0;
    d->SetTarget(nullptr);
    d->Clear(eng::Color::Bytes(255, 0, 255));
    const std::size_t texturesBefore = eng::Texture::LiveBytes();
    eng::Texture::ResetPeakLiveBytes();
    ASSERT_TRUE(b->OnRenderImage(*d, *pic));
    EXPECT_EQ(d->CurrentTarget(), nullptr) << "drawn into the current target, which stays current";
    EXPECT_EQ(eng::Texture::PeakLiveBytes(), texturesBefore) << "no target taken for a copy";
    EXPECT_EQ(d->ReadPixels().Bytes(), before.Bytes()) << "the same pixels as through the copies";
}

// The blurred layer is shown again only while nothing under it changes: a
// sprite moved under the options board's blur shows in the next picture, and
// moving it back brings the first picture back. No frame runs between the
// pictures, so the move is the only change.
TEST(Bland, HeldPictureFollowsAChangeUnderTheOverlay) {
    // Into level 1 as a player goes, then the back key.
    eng::test::GameHarness g;
    g.Seconds(3);
    ASSERT_TRUE(g.Press("/NoBlurCanvus/Home/TapToStart"));
    g.Seconds(3);
    ASSERT_TRUE(g.Press("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0"));
    g.Seconds(4);
    g.app().ScriptBack();
    g.Seconds(2);
    ASSERT_TRUE(Bland::Held()) << "the options board blurs the level under it";
    eng::test::TempDir dir;
    int n = 0;
    auto shot = [&] {
        const std::string png = (dir / ("shot" + std::to_string(n++) + ".png")).string();
        EXPECT_TRUE(g.app().Screenshot(png));
        return eng::PixelImage::LoadPng(png).Bytes();
    };
    const auto first = shot();
    EXPECT_EQ(shot(), first) << "still: the same picture";
    EXPECT_EQ(shot(), first) << "still, shown again";

    // The largest sprite of the blurred layer moves.
    const eng::DrawList& list = eng::SceneRenderer::Current()->LastList();
    const eng::GameObject* biggest = nullptr;
    float area = 0;
    for (size_t i = 0; i < list.CameraItemCount(); ++i) {
        const eng::test::Box b = eng::test::BoxOf(list.Items()[i]);
        if (list.Items()[i].object && !list.Items()[i].sprite.empty() && b.Width() * b.Height() > area) {
            area = b.Width() * b.Height();
            biggest = list.Items()[i].object;
        }
    }
    ASSERT_NE(biggest, nullptr);
    eng::GameObject* moved = g.world().Find(biggest->Path());
    ASSERT_NE(moved, nullptr);
    moved->transform.localPosition.x += 200;
    const auto shifted = shot();
    EXPECT_NE(shifted, first) << moved->Path() << " moved under the blur";
    EXPECT_EQ(shot(), shifted);
    EXPECT_EQ(shot(), shifted) << "the new still picture is the one shown again";
    moved->transform.localPosition.x -= 200;
    EXPECT_EQ(shot(), first) << "moved back";
}
