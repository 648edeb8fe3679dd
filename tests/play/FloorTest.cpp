/*
 * Enters a level, starts a floor's routines or effects directly, and compares piece heights and
 * positions with values taken beforehand. The falls are hosted on the cup and the rebuild on the
 * slab. The cup test instead fires a real shot and watches a collider switch off and on.
 */
#include "play/Floor.h"

#include "PlayScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/SpriteRenderer.h"

using play::test::PlayScene;

namespace {
Floor* SlabOf(PlayScene& s, size_t i) { return s.CupAt(i)->Floor->GetComponent<Floor>(); }
float Y(const eng::Handle<eng::GameObject>& o) { return o->transform.position().y; }
} // namespace

TEST(Floor, SidePiecesFallLastFirstWithGapsOnScreenOnly) {
    PlayScene s;
    s.Enter(1);
    Floor* slab = SlabOf(s, 1);
    // An edge floor: the slab narrowed until the screen edge lies between the
    // last two pieces, whatever the screen's width.
    float x1 = -slab->LeftFallFloor[1]->transform.position().x * 100;
    // Negated because the left pieces have negative x, and times 100 to go from world to layout
    // units.
    float x2 = -slab->LeftFallFloor[2]->transform.position().x * 100;
    // The screen edge is screenAspect / 2 from the centre, and this scale moves the midpoint of
    // the two pieces onto it. With x1 = 400, x2 = 600 and a width of 900, the scale is 0.9: the
    // pieces go to 360 and 540, either side of 450.
    slab->transform().localScale = {Tuner::screenAspect / (x1 + x2), 1, 1};
    float y0 = Y(slab->LeftFallFloor[0]);
    s.CupAt(1)->StartRoutine(slab->leftFloorFall());
    s.game.Frames(2);
    EXPECT_LT(Y(slab->LeftFallFloor[2]), y0) << "the last piece starts at once";
    EXPECT_LT(Y(slab->LeftFallFloor[1]), y0) << "the piece beyond the screen edge left no gap";
    EXPECT_NEAR(Y(slab->LeftFallFloor[0]), y0, 1e-5) << "the on-screen piece waits 0.05 s";
    s.game.Seconds(1.2f);
    EXPECT_NEAR(Y(slab->LeftFallFloor[0]), y0 - 8, 1e-3);
    EXPECT_NEAR(Y(slab->LeftFallFloor[2]), y0 - 8, 1e-3);
}

TEST(Floor, RebuildBringsBothSidesBack) {
    PlayScene s;
    s.Enter(1);
    Floor* slab = SlabOf(s, 1);
    float x0 = slab->LeftFallFloorGroup->transform.position().x;
    float y0 = Y(slab->RightFallFloor[0]);
    s.CupAt(1)->StartRoutine(slab->leftFloorFall());
    s.CupAt(1)->StartRoutine(slab->rightFloorFall());
    // Hidden by hand, so the rebuild has to switch the group on again.
    slab->LeftFallFloorGroup->SetActive(false);
    s.game.Seconds(1.5f);
    // The checks that follow run before another frame, so they cover the routine's first step.
    slab->StartRoutine(slab->Rebuld());
    EXPECT_TRUE(slab->LeftFallFloorGroup->activeSelf());
    EXPECT_NEAR(slab->LeftFallFloorGroup->transform.position().x, x0 - 3, 1e-3) << "starts 3 units out";
    for (auto& p : slab->RightFallFloor) EXPECT_NEAR(Y(p), slab->transform().position().y, 1e-4);
    s.game.Seconds(0.6f);
    EXPECT_NEAR(slab->LeftFallFloorGroup->transform.position().x, x0, 1e-3);
    EXPECT_NEAR(Y(slab->RightFallFloor[0]), y0, 1e-4);
}

TEST(Floor, RebuildWalksUnevenSidesInFull) {
    PlayScene s;
    s.Enter(1);
    Floor* slab = SlabOf(s, 1);
    // A walk bounded by the left count would never reach right piece 2, which would stay 8 units
    // down.
    slab->LeftFallFloor.resize(1); // fewer left pieces than right ones
    float y0 = Y(slab->RightFallFloor[2]);
    s.CupAt(1)->StartRoutine(slab->rightFloorFall());
    s.game.Seconds(1.5f);
    slab->StartRoutine(slab->Rebuld());
    EXPECT_NEAR(Y(slab->RightFallFloor[2]), y0, 1e-4);
}

TEST(Floor, RisingBallOpensTheCupAndTheBarClosesIt) {
    PlayScene s;
    s.Enter(1);
    Floor* slab = SlabOf(s, 1);
    auto* bottom = slab->CupCollidersBox[0]->GetComponent<eng::BoxCollider2D>();
    s.game.Frames(2);
    s.Shoot();
    bool opened = s.RunUntil([&] { return !bottom->enabled(); }, 60);
    EXPECT_TRUE(opened);
    // The collider starts enabled, so this wait means something only once the opening above was
    // seen.
    bool closed = s.RunUntil([&] { return bottom->enabled(); }, 60);
    EXPECT_TRUE(closed);
}

TEST(Floor, RedBarAtTheBallGrowsAndFades) {
    PlayScene s;
    s.Enter(1);
    Floor* slab = SlabOf(s, 0);
    slab->CreateRedBar(s.ball().gameObject());
    // The new bar is expected as the slab's last child.
    eng::GameObject* bar = slab->gameObject()->Children().back();
    EXPECT_NEAR(bar->transform.position().x, s.ball().gameObject()->transform.position().x, 1e-4);
    EXPECT_NEAR(bar->transform.position().y, slab->transform().position().y + 0.1f, 1e-4);
    s.game.Seconds(0.1f);
    EXPECT_NEAR(bar->transform.localScale.x, 1, 1e-4);
    s.game.Seconds(1.5f);
    // The bar is faded out but still exists, since its sprite is read here.
    EXPECT_NEAR(bar->GetComponent<eng::SpriteRenderer>()->color.a, 0, 1e-4);
}
