// The generator's gift steps: the schedule at the start of a run, the gift
// of each floor outside boss areas, and the schedule's move past a
// two-floor-high cup. The rules live in GiftSchedule, the placing in
// GiftPlacer.
#include "endless/BuildInfinity.h"

#include "endless/GiftPlacer.h"
#include "endless/GiftSchedule.h"
#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "play/FloorData.h"
#include "play/PlayDb.h"

using namespace eng;

namespace {
GiftFloor FloorFor(BuildInfinity& b, GameObject* floor, bool rideLanding) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    return {.generator = b.gameObject(), .cup = fd ? fd->Cup.Get() : nullptr, .rocket = b.Rocket, .spring = b.Spring,
            .rideLanding = rideLanding, .ballLocalX = ball ? ball->transform().localPosition.x : 0};
}
} // namespace

void BuildInfinity::MakeGiftSchedule() {
    RocketFloorArray.clear();
    SpringFloorArray.clear();
    // A run starts from score 0; the ball's static may still hold the last
    // run's final score, which would shrink this run's schedule.
    const GameDb& db = PlayGameDb();
    GiftSchedule(RocketFloorArray, SpringFloorArray)
        .decideWhereToButRocketAndSpring(0, db.endlessHighestScore, db.endlessGiftRate);
}

void BuildInfinity::FirstFloorsGift(GameObject* floor) {
    GiftSchedule s(RocketFloorArray, SpringFloorArray);
    if (GiftPlacer::GiftStep(s, FloorFor(*this, floor, false), floorText, PlayGameDb().endlessHighestScore, true, false))
        giftPlaced = true;
}

void BuildInfinity::PlaceGifts(GameObject* floor, int n, int i) {
    const bool landing = (n == Tuner::flyFloor && i == Tuner::flyFloor - 3) ||
                         (n == Tuner::rocketFloor && i == Tuner::rocketFloor - 3);
    GiftSchedule s(RocketFloorArray, SpringFloorArray);
    if (GiftPlacer::GiftStep(s, FloorFor(*this, floor, landing), floorText, PlayGameDb().endlessHighestScore, false,
                             inBossArea))
        giftPlaced = true;
}

void BuildInfinity::GiftScheduleSkip(int secondNumber) {
    GiftSchedule(RocketFloorArray, SpringFloorArray).SkipDoubleFloor(secondNumber - 1);
}
