#pragma once
// The bot's steps on the home screen and the map (--autoplay): leave home,
// page to the furthest unlocked map and press its newest level's button, as
// a player going forward would. Every act is a tap through the input layer
// at a button's place on screen (AutoPlayer::TapOn).
#include <string>

class AutoPlayer;

class MapScreenBot {
public:
    static void Register();
    /// One step of each screen; true when it took the frame.
    static bool HomeStep(AutoPlayer& bot);
    static bool MapStep(AutoPlayer& bot);
    /// Taps the first active overlay button (NoBlurCanvusButton or
    /// PanelButton) whose operation is `call` and that a press reaches now;
    /// false when none does.
    static bool TapButtonCalling(const std::string& call);
};
