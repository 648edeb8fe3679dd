#pragma once
// Which endless floors get a rocket or a balloon. Below the best score a
// schedule made at the start of the run turns a share of the distance to the
// best (the gift rate) into rides; floors without a scheduled gift, and every
// floor at or above the best, get one by small chances. Boss areas get none.
//
// A floor holds at most one gift: on a ride's landing floor the schedule does
// not move up after a placement, so a second gift due there would otherwise
// be stacked on the first; it moves up as it would on any other floor.
#include <vector>

enum class GiftKind { None, Rocket, Spring };

/// Works on the generator's two arrays, which it does not own.
class GiftSchedule {
public:
    GiftSchedule(std::vector<int>& rockets, std::vector<int>& springs)
        : RocketFloorArray(rockets), SpringFloorArray(springs) {}

    /// Floor numbers that get a rocket or a balloon, ascending when made.
    std::vector<int>& RocketFloorArray;
    std::vector<int>& SpringFloorArray;

    /// Makes the schedule from this run's score P, the best score B and the
    /// gift rate r; nothing when P >= B. A rate outside [0, 1] is logged and
    /// taken as the default 0.7.
    void decideWhereToButRocketAndSpring(int P, int B, float r);

    /// What floor F gets, with the schedule moved up past a placed gift.
    /// rideLanding: the floor where a ride ends (the schedule stays put);
    /// opening: floor 2 of the run's opening (below the best, the balloon
    /// chance only); inBoss: no gift and no draw.
    GiftKind Decide(int F, int B, bool rideLanding, bool opening, bool inBoss);

    /// A two-floor cup took the numbers F and F + 1: entries from F + 1 up move one floor.
    void SkipDoubleFloor(int F);

    /// How far the schedule moves up after a placed balloon or rocket, floors.
    static constexpr int kAfterSpring = 3;
    static constexpr int kAfterRocket = 12;

private:
    /// Looks for an entry equal to F in one array; places at most one.
    GiftKind Check(GiftKind kind, int F, bool rideLanding);
    GiftKind Chances(int F, int B, bool opening);
};
