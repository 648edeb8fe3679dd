#pragma once
// Test tooling (--autoplay): a bot that plays from what a player sees, and
// acts only as a player does: by taps through the input layer at the places
// of the shoot area and the buttons on screen (never by calling them). It
// watches the glass the ball rests in and the glass one floor up (where they
// are and how they move), the lean of a tilted glass and the wind streaks,
// predicts the flight of a shot taken now, and taps when the prediction
// lands the ice cube in the next glass. Outside play it enters the furthest
// unlocked level, as a player going forward would.
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class AutoPlayer final : public eng::Behaviour {
public:
    /// A wind zone as seen: its box and push direction.
    struct Wind {
        eng::Vec2 center, size;
        bool toLeft = false;
    };
    /// A rim of the next glass: its box around its centre, x relative to the glass.
    struct Rim {
        float dx = 0, y = 0, halfW = 0, halfH = 0;
    };
    /// What the bot knows when it decides, world units and seconds.
    struct Shot {
        float launchX = 0, launchY = 0;   ///< the ball's centre when it leaves
        float vx = 0, vy = 0, gravityScale = 12;
        float targetX = 0, targetVX = 0, targetAX = 0; ///< the next glass's centre and motion now
        /// The glass's sweep as a swing about the middle, radians/s; 0 = not known yet.
        float targetOmega = 0;
        float restY = 0;                  ///< the ball's centre as it drops in past the next glass's rims
        float apexClear = 0;              ///< the ball must rise above this first (the bar)
        float solidY = -1e9f;             ///< the ball turns solid (touches the bar) above this
        float fieldHalf = 6.39f;          ///< inner face of the walls
        float radius = 0.45f;
        std::vector<Wind> winds;
        std::vector<Rim> rims;            ///< a flight that touches one before it drops in misses
    };
    struct Outcome {
        bool reaches = false;  ///< rises past the bar and comes down to the glass's rims
        float x = 0;           ///< ball x when it comes down past the rims
        float targetX = 0;     ///< the glass's x then
        float time = 0;        ///< seconds of flight
    };
    /// Steps the flight the way the physics does (semi-implicit, 50 Hz).
    static Outcome Predict(const Shot& s);
    /// Where the next glass will be `t` seconds on.
    static float GlassAt(const Shot& s, float t);

    /// Shots taken, levels won and tries lost since the bot started.
    int taps = 0;
    int wins = 0;
    /// Plays endless runs (--autoplay endless): in by the home screen's
    /// endless button, and after each game over the result button starts the
    /// next run.
    bool endless = false;
    /// Endless runs started again by the result button.
    int endlessRuns = 0;
    /// Share of the sideways speed a wall gives back.
    static constexpr float kWallBounce = 0.25f;
    /// Seconds from the bot's decision to the ball leaving the glass: the
    /// tap's press is seen on the next frame, then the shot's own delay.
    static constexpr float kLaunchDelay = 0.05f + 2.f / 60.f;
    /// Seconds in one glass after which the bot takes a rougher shot (and
    /// after twice as long, any shot).
    static constexpr double kPatience = 10;

    void Update() override;

    /// What the bot does on a screen outside play: each screen registers a
    /// step that acts as a player going forward would (presses, closes,
    /// declines) and returns true when it took the frame. Steps run in
    /// registration order before anything else; a later registration under
    /// the same name replaces the earlier one.
    using ScreenStep = std::function<bool(AutoPlayer&)>;
    static void RegisterScreenStep(const std::string& name, ScreenStep step);

    /// Taps as a player does: a press on the next frame and the release on
    /// the one after, through the input layer (finger 0).
    static void TapAt(eng::Vec2 canvasPoint);
    /// Taps the centre of `target` when a press there reaches it; false
    /// (and nothing tapped) when it is covered, off screen or inactive, or
    /// while an earlier tap's frames are still running.
    static bool TapOn(const eng::GameObject& target);
    /// TapOn, at most every half second (by unscaled time) across every
    /// caller: a page that takes a moment to close is not tapped again meanwhile.
    static bool TapOnPaced(const eng::GameObject& target);
    /// An earlier tap's press or release is still to be seen (two frames).
    static bool TapInFlight();

    /// Puts a bot on the running application when it was started with
    /// --autoplay (endless runs for "--autoplay endless").
    static void AttachIfAsked();

private:
    struct Sample {
        double t;
        float x;
    };
    /// The rims of a glass as drawn (tilt included); false when it has none.
    static bool Rims(const eng::GameObject& cup, std::vector<Rim>& rims, float& top, float& innerHalf);
    /// Adds a sample (once per time) and keeps the newest `keep`.
    static void Track(std::deque<Sample>& h, double t, float x, size_t keep);
    static void AddWind(eng::GameObject* zone, std::vector<Wind>& winds);
    /// A shot was tapped at game time `now`.
    void Shoot(double now);
    /// The endless run as the bot plays it; true when it took the frame.
    bool EndlessStep();
    /// Shoots from the glass `launch` when the prediction lands the ball in the next one.
    void TryShot(const eng::GameObject& ball, eng::GameObject* launch, const std::vector<Wind>& winds);
    static void Motion(const std::deque<Sample>& h, float& v, float& a);
    /// The swing rate of a sweep seen in the history (a = -w^2 x); 0 when it shows none.
    static float SwingRate(const std::deque<Sample>& h);

    eng::Handle<eng::GameObject> m_target, m_launch;
    std::deque<Sample> m_targetHist, m_launchHist;
    int m_lastLevel = -1;
    /// Game time the bot started aiming from the current glass.
    double m_restSince = 0;
};
