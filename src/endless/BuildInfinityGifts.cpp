// The generator's gift seams, for the endless gift floors. The generator
// calls them at the steps named below; until the gift floors are built they
// place nothing, so every floor is giftless and the tower is otherwise
// complete:
//   MakeGiftSchedule   at the generator's start: fill RocketFloorArray / SpringFloorArray
//                      from this run's best score and GameDb.endlessGiftRate;
//   FirstFloorsGift    on the second opening floor (number 2);
//   PlaceGifts         after the ride landing of every floor built outside
//                      boss areas, with
//                      the routine's floor count n and loop index i (a gift on
//                      a ride's landing floor may move the cup again); set
//                      giftPlaced when the floor got one; link the gift to the
//                      cup through PlayerCup.CupRocket / CupSpring, so the
//                      clean-up (DestroyPointInfinity) takes it with the floor;
//   GiftScheduleSkip   at the numbering of a two-floor-high floor: the
//                      schedule moves up past its second number.
#include "endless/BuildInfinity.h"

void BuildInfinity::MakeGiftSchedule() {
    RocketFloorArray.clear();
    SpringFloorArray.clear();
}

void BuildInfinity::FirstFloorsGift(eng::GameObject*) {}

void BuildInfinity::PlaceGifts(eng::GameObject*, int, int) {}

void BuildInfinity::GiftScheduleSkip(int) {}
