#pragma once
// The bot's steps on the home screen and the map (--autoplay): leave home,
// page to the furthest unlocked map and press its newest level's button, as
// a player going forward would.
class AutoPlayer;

class MapScreenBot {
public:
    static void Register();
    /// One step of each screen; true when it took the frame.
    static bool HomeStep(AutoPlayer& bot);
    static bool MapStep(AutoPlayer& bot);
};
