#pragma once
// The game's sound effects, made from code. Each returns mono samples at
// 44100 Hz, normalised; the same call always gives the same samples.
#include "platform/audio/Synth.h"

namespace eng {

class EffectRecipes {
public:
    /// Number of ice-cube clink variants (Ice(0) .. Ice(kIceCount - 1)).
    static constexpr int kIceCount = 7;

    static Synth::Buffer ButtonClick();   ///< soft UI click
    static Synth::Buffer SplashClick();   ///< mechanical double click of the logo
    static Synth::Buffer Explosion();     ///< boom with crackle and a falling rumble
    static Synth::Buffer Punch();         ///< thump of the hand knocking the cup up
    static Synth::Buffer Shoot();         ///< short airy whoosh
    /// Ice cube on glass: a bright clink; `variant` picks pitch and bounce.
    static Synth::Buffer Ice(int variant);
    static Synth::Buffer TouchFloor();    ///< dull bonk on a floor or wall
    static Synth::Buffer Fail();          ///< sad descending "wah wah wah waah"
    static Synth::Buffer Revive();        ///< rising sparkle arpeggio with shimmer
    static Synth::Buffer Ding();          ///< one clear bell strike
    static Synth::Buffer Pass();          ///< bright major win jingle
    static Synth::Buffer Tick();          ///< small wood-block tick
    static Synth::Buffer Snap();          ///< camera shutter click-clack
    static Synth::Buffer Score();         ///< two-note coin bling
    static Synth::Buffer BubbleBreak();   ///< bubble pop with droplets
    static Synth::Buffer RocketReady();   ///< rubbery squash winding up
    static Synth::Buffer Rocket();        ///< lift-off roar rising into a whoosh
    static Synth::Buffer Balloon();       ///< slide whistle floating up
    static Synth::Buffer Liqueur();       ///< pour with glugging bubbles
};

} // namespace eng
