// Rocket and balloon rides played through input: a gift stands over the
// first floor, the ball rests in the start cup and a tap shoots it as the
// cup carries it under the gift. The gift's placing is the fixture's.
#include "core/GameScene.h"
#include "core/Look.h"
#include "endless/BuildInfinity.h"
#include "endless/GiftPlacer.h"
#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "play/FloorData.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTestSupport.h"
#include "support/EndlessEntry.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using eng::GameObject;
using eng::test::GameHarness;

namespace {
struct RideFixture {
    GameHarness game;
    GlassBallInfinity* ball = nullptr;
    BuildInfinity* builder = nullptr;
    GameObject* giftCup = nullptr;
    GameObject* holder = nullptr;

    /// Enters endless by its button and waits for the ball in the start cup;
    /// then a gift of `kind` over floor 1, its cup high when asked.
    RideFixture(GiftKind kind, bool highCup) {
        if (!eng::test::EnterEndless(game, 0.5f)) throw std::runtime_error("no endless run");
        if (!RunUntil([] { return GlassBallInfinity::instance && GlassBallInfinity::instance->inCup; }, 600))
            throw std::runtime_error("the ball never rested");
        ball = GlassBallInfinity::instance;
        builder = BuildInfinity::instance;
        giftCup = builder->cupList.at(1).Get();
        giftCup->GetComponent<PlayerCup>()->ifHigh = highCup;
        holder = GiftPlacer::Place(kind, {.generator = builder->gameObject(), .cup = giftCup, .rocket = builder->Rocket,
                                          .spring = builder->Spring});
        if (!holder) throw std::runtime_error("no gift placed");
        holder->transform.localPosition.y = giftCup->Parent()->transform.localPosition.y + 2;
    }
    bool RunUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames && !cond(); ++i) game.Frames(1);
        return cond();
    }
    /// A player's tap timed so that the sweeping cup launches the ball under the gift.
    bool ShootIntoTheGift() {
        const float target = holder->transform.position().x;
        float last = ball->transform().position().x;
        for (int i = 0; i < 900; ++i) {
            game.Frames(1);
            const float x = ball->transform().position().x;
            const float ahead = x + (x - last) * 60 * 0.1f; // where it leaves, a tenth of a second on
            last = x;
            if (ball->inCup && ball->canPunch && std::fabs(ahead - target) < 0.2f) {
                game.Tap({0, 0});
                return RunUntil([&] { return ball->Riding(); }, 120);
            }
        }
        return false;
    }
    std::string ScoreText() { return Look::GetText(GameScene::instance->TopLevelText.Get()); }
    int FloorPoint(GameObject* cup) { return cup->Parent()->GetComponent<FloorData>()->FloorPoint; }
    /// Runs the ride to its landing and returns the floors the generator built meanwhile, in order.
    std::vector<eng::Handle<GameObject>> RideToTheLanding() {
        std::vector<eng::Handle<GameObject>> built;
        GameObject* before = builder->nowFloor.Get();
        RunUntil([&] {
            GameObject* f = builder->nowFloor.Get();
            if (f && f != before && (built.empty() || built.back().Get() != f)) built.emplace_back(f);
            return !ball->Riding() && ball->inCup;
        }, 1200);
        return built;
    }
};

/// The frame drawn into the data folder (and kept in TAMBLO_KEEP_SHOTS when set).
std::string Keep(GameHarness& game, const char* name) {
    const std::string out = (game.DataDir() / name).string();
    EXPECT_TRUE(game.app().Screenshot(out));
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(out, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
    return out;
}
} // namespace

// The trigger shows the gift's floor as the score; the ride adds its bonus
// (one less from a high cup); the landing scores the floor it lands on.
TEST(GlassBallInfinityRides, BonusByGiftAndCupThenTheLandingFloorScores) {
    struct Row {
        GiftKind kind;
        bool high;
        int bonus; ///< over floor 1's number
        int floors;
    } rows[] = {
        {GiftKind::Rocket, false, 23, Tuner::rocketFloor},
        {GiftKind::Rocket, true, 22, Tuner::rocketFloor},
        {GiftKind::Spring, false, 7, Tuner::flyFloor},
        {GiftKind::Spring, true, 6, Tuner::flyFloor},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.kind == GiftKind::Rocket ? "rocket" : "balloon") +
                                 (row.high ? " from a high cup" : " from a basic cup");
        RideFixture f(row.kind, row.high);
        ASSERT_TRUE(f.ShootIntoTheGift()) << name;
        EXPECT_EQ(f.ball->TheCup.Get(), f.giftCup) << name;
        EXPECT_EQ(f.ScoreText(), "SCORE: 1") << name << ": the text is not refreshed with the bonus";
        EXPECT_EQ(GlassBallInfinity::gamePoint, 1 + row.bonus) << name;
        EXPECT_EQ(row.kind == GiftKind::Rocket ? f.ball->rocketCount : f.ball->balloonCount, 1) << name;
        const int floorsBefore = f.builder->floorsBuilt;
        std::vector<eng::Handle<GameObject>> built = f.RideToTheLanding();
        ASSERT_TRUE(f.ball->inCup) << name << ": landed";
        EXPECT_FALSE(f.ball->fly) << name;
        EXPECT_EQ(f.builder->floorsBuilt - floorsBefore, row.floors + 1) << name << ": the ride's floors and the landing's";
        // The landing floor is the third from the top of the ride's batch.
        ASSERT_GE(built.size(), static_cast<size_t>(row.floors - 2)) << name;
        GameObject* landing = built[static_cast<size_t>(row.floors - 3)]->GetComponent<FloorData>()->Cup.Get();
        EXPECT_EQ(f.ball->TheCup.Get(), landing) << name << ": the ball lands in the cup built for it";
        EXPECT_EQ(GlassBallInfinity::gamePoint, f.FloorPoint(landing)) << name;
        EXPECT_EQ(f.ScoreText(), "SCORE: " + std::to_string(f.FloorPoint(landing))) << name;
        if (row.kind == GiftKind::Rocket) {
            eng::Handle<GameObject> spent(f.holder);
            f.game.Seconds(0.8f);
            EXPECT_FALSE(spent) << name << ": the spent rocket has fallen away and is gone";
        }
    }
}

// However slowly frames come, the world moves once the landing floor stands:
// at ten times the game time per frame the balloon's wait would end before
// its batch's sixth floor is built.
TEST(GlassBallInfinityRides, LandingFloorStandsBeforeTheWorldMoves) {
    for (GiftKind kind : {GiftKind::Spring, GiftKind::Rocket}) {
        RideFixture f(kind, false);
        ASSERT_TRUE(f.ShootIntoTheGift());
        eng::Time::SetTimeScale(10);
        std::vector<eng::Handle<GameObject>> built;
        GameObject* before = f.builder->nowFloor.Get();
        float landingY = 0;
        const int n = kind == GiftKind::Rocket ? Tuner::rocketFloor : Tuner::flyFloor;
        f.RunUntil([&] {
            GameObject* fl = f.builder->nowFloor.Get();
            if (fl && fl != before && (built.empty() || built.back().Get() != fl)) built.emplace_back(fl);
            if (built.size() > static_cast<size_t>(n - 3) && f.ball->Riding())
                landingY = built[static_cast<size_t>(n - 3)]->transform.position().y;
            return !f.ball->Riding();
        }, 2000);
        eng::Time::SetTimeScale(1);
        EXPECT_NEAR(landingY, -2.88f, 0.05f) << "the landing floor is brought to y -2.88";
        ASSERT_TRUE(f.RunUntil([&] { return f.ball->inCup; }, 300));
        EXPECT_EQ(f.ball->TheCup.Get(), built[static_cast<size_t>(n - 3)]->GetComponent<FloorData>()->Cup.Get());
    }
}

// Two gifts touched in the same step start one ride; the other stays whole.
TEST(GlassBallInfinityRides, ARideIgnoresFurtherGifts) {
    RideFixture f(GiftKind::Spring, false);
    GameObject* second = GiftPlacer::Place(GiftKind::Spring, {.generator = f.builder->gameObject(), .cup = f.giftCup,
                                                              .rocket = f.builder->Rocket, .spring = f.builder->Spring});
    ASSERT_NE(second, nullptr);
    second->transform.localPosition = f.holder->transform.localPosition; // the same point
    ASSERT_TRUE(f.ShootIntoTheGift());
    f.game.Seconds(0.5f);
    EXPECT_EQ(f.ball->balloonCount, 1) << "one ride only";
    EXPECT_EQ(GlassBallInfinity::gamePoint, 1 + Tuner::springFloor - 1) << "one bonus only";
    int whole = 0;
    for (GameObject* h : {f.holder, second})
        if (h->Child(0)->GetComponent<eng::Collider2D>()->enabled()) ++whole;
    EXPECT_EQ(whole, 1) << "the other gift keeps its trigger";
}

// A gift due on a ride's landing floor stands over the landing point, with
// the cup moved aside: once the ride has let the ball go, that gift carries
// it on.
TEST(GlassBallInfinityRides, GiftOverTheLandingPointStartsTheNextRide) {
    RideFixture f(GiftKind::Spring, false);
    PlayGameDb().endlessHighestScore = 500; // below the best, the schedule rules
    ASSERT_TRUE(f.ShootIntoTheGift());
    // The batch's sixth floor is the landing floor: a balloon is due on it.
    const int before = f.builder->floorsBuilt;
    bool due = false;
    ASSERT_TRUE(f.RunUntil([&] {
        if (!due && f.builder->floorsBuilt - before == Tuner::flyFloor - 3) {
            f.builder->SpringFloorArray = {f.builder->floorText};
            due = true;
        }
        return !f.ball->Riding();
    }, 600));
    ASSERT_TRUE(due);
    ASSERT_TRUE(f.RunUntil([&] { return f.ball->Riding() || f.ball->inCup; }, 120));
    EXPECT_TRUE(f.ball->Riding()) << "the gift over the landing point starts a second ride";
    EXPECT_EQ(f.ball->balloonCount, 2);
}

// The ride trigger takes the combo step without its text: a twelfth step
// there completes the ring and gives the life, and "LIFE+1" is not shown.
TEST(GlassBallInfinityRides, RideCompletesTheRingWithoutItsText) {
    RideFixture f(GiftKind::Spring, false);
    GlassBallInfinity::keepCombo = true;
    for (int k = 0; k < Tuner::comboNumber - 1; ++k) f.ball->ComboStep(false);
    ASSERT_EQ(GlassBallInfinity::comboCount, Tuner::comboNumber - 1);
    ASSERT_TRUE(f.ShootIntoTheGift());
    EXPECT_EQ(GlassBallInfinity::extraLife, 1);
    EXPECT_EQ(GlassBallInfinity::comboCount, 0);
    EXPECT_EQ(f.ball->howManyCombo, 1);
    EXPECT_NE(Look::GetText(f.ball->ComboTextOnBall.Get()), "LIFE+1");
}

// Named pixels: the rocket's body under the ice cube as it lifts off, the
// balloon over the ice cube in flight.
TEST(GlassBallInfinityRides, PicturesInFlight) {
    struct Row {
        GiftKind kind;
        const char* file;
        float seconds;  ///< into the ride
        /// From the rocket's foot, or from the ice cube, world units; a
        /// floating combo star may cover one of them.
        eng::Vec2 at[2];
        eng::Color color;
    } rows[] = {
        {GiftKind::Rocket, "ride_rocket.png", 1.85f, {{-0.15f, 0.4f}, {-0.2f, 1.0f}}, Tuner::UIColors[0][13]},
        {GiftKind::Spring, "ride_balloon.png", 1.6f, {{-0.15f, 1.6f}, {-0.25f, 1.45f}}, Tuner::UIColors[7][0]},
    };
    for (const Row& row : rows) {
        RideFixture f(row.kind, false);
        ASSERT_TRUE(f.ShootIntoTheGift()) << row.file;
        f.game.Seconds(row.seconds);
        const eng::Vec3 base = row.kind == GiftKind::Rocket ? f.holder->transform.position() : f.ball->transform().position();
        const std::string png = Keep(f.game, row.file);
        const eng::PixelImage picture = eng::PixelImage::LoadPng(png);
        const float perUnit = static_cast<float>(picture.Height()) / 22.72f;
        std::string seen;
        bool found = false;
        for (eng::Vec2 at : row.at) {
            const int px = static_cast<int>(picture.Width() / 2 + (base.x + at.x) * perUnit);
            const int py = static_cast<int>(picture.Height() / 2 - (base.y + at.y) * perUnit);
            found = found || eng::test::Near(picture.At(px, py), row.color, 8.f / 255);
            seen += " " + std::to_string(px) + "," + std::to_string(py) + " " + picture.At(px, py).ToHex();
        }
        EXPECT_TRUE(found)
            << row.file << ":" << seen;
    }
}
