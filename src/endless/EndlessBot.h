#pragma once
// The bot's steps in endless mode (--autoplay endless), as a player's taps:
// on home it presses the endless button, in a run it shoots when the aim
// lands the ice cube in the next glass (or, as an impatient player, after a
// few seconds without one), and after a game over it presses the
// result button for the next run. Runs played are counted for soak runs.
class AutoPlayer;

class EndlessBot {
public:
    /// Replaces the bot's home step and adds the run's step.
    static void Register();
    static bool HomeStep(AutoPlayer& bot);
    static bool RunStep(AutoPlayer& bot);

    /// Result-button presses so far: finished runs the bot went on from.
    static inline int resultsPressed = 0;
};
