#pragma once
// The ambient routines "Map1Ani" .. "Map9Ani": small endless motions of a
// map's scenery once it is in place. Stepped cycles run in the routine;
// swings and drifts are endless tweens that outlive it and end only when the
// tweens of their objects are cancelled (KillLoops, or the map's next reset).
// A missing object or element is logged and passed over.
#include "platform/anim/Routine.h"
#include "platform/Math.h"

#include <string>
#include <vector>

class LevelMenu;

class MapSceneryLoops {
public:
    /// What an ambient routine addresses on its map's page.
    struct Need {
        std::string name;
        int elements = 0;    ///< 0: a single object; n: a list holding at least n elements
        bool image = false;  ///< the object (each element) needs an image, for colour or alpha
    };

    /// The ambient routine of map index 0..8 (out of range: a routine that does nothing).
    static eng::Routine Ambient(LevelMenu& menu, int mapIndex);
    /// Cancels the endless tweens the map's ambient routine leaves running:
    /// lamp and chandelier (map index 0), light pulse (4), quill (5), garnish
    /// (6), every cloud (7), boat (8). The leaf swings of map index 8 are left
    /// to the map's next open, restart or close step. Out of range: nothing.
    static void KillLoops(LevelMenu& menu, int mapIndex);
    static const std::vector<Need>& Needs(int mapIndex);

    /// Bulb segment colours of map 7.
    static constexpr eng::Color kBulbRed{240 / 255.f, 89 / 255.f, 65 / 255.f, 1};
    static constexpr eng::Color kBulbBlue{1 / 255.f, 189 / 255.f, 241 / 255.f, 1};
    /// Seconds of each cloud's first crossing and of every later one, cloud 0..8.
    static constexpr float kCloudFirstCrossing[9] = {46, 54, 72, 12, 58, 58, 16, 66, 62};
    static constexpr float kCloudCrossing[9] = {50, 48, 64, 52, 68, 58, 56, 66, 60};
    /// Clouds and the boat cross from +kCrossX to -kCrossX (page units).
    static constexpr float kCrossX = 1200;

private:
    static eng::Routine Map1Ani(LevelMenu& menu);
    static eng::Routine Map2Ani(LevelMenu& menu);
    static eng::Routine Map3Ani(LevelMenu& menu);
    static eng::Routine Map4Ani(LevelMenu& menu);
    static eng::Routine Map5Ani(LevelMenu& menu);
    static eng::Routine Map6Ani(LevelMenu& menu);
    static eng::Routine Map7Ani(LevelMenu& menu);
    static eng::Routine Map8Ani(LevelMenu& menu);
    static eng::Routine Map9Ani(LevelMenu& menu);
};
