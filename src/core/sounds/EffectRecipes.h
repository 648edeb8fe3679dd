#pragma once
// The game's sound effects, made from code. Each returns mono samples at
// 44100 Hz, normalised; the same call always gives the same samples.
#include "platform/audio/Synth.h"

class EffectRecipes {
public:
    /// Number of ice-cube clink variants (Ice(0) .. Ice(kIceCount - 1)).
    static constexpr int kIceCount = 7;

    static eng::Synth::Buffer ButtonClick();   ///< soft UI click
    static eng::Synth::Buffer SplashClick();   ///< mechanical double click of the logo
    static eng::Synth::Buffer Explosion();     ///< boom with crackle and a falling rumble
    static eng::Synth::Buffer Punch();         ///< thump of the hand knocking the cup up
    static eng::Synth::Buffer Shoot();         ///< short airy whoosh
    /// Ice cube on glass: a bright clink; `variant` picks pitch and bounce.
    static eng::Synth::Buffer Ice(int variant);
    static eng::Synth::Buffer TouchFloor();    ///< dull bonk on a floor or wall
    static eng::Synth::Buffer Fail();          ///< sad descending "wah wah wah waah"
    static eng::Synth::Buffer Revive();        ///< rising sparkle arpeggio with shimmer
    static eng::Synth::Buffer Ding();          ///< one clear bell strike
    static eng::Synth::Buffer Pass();          ///< bright major win jingle
    static eng::Synth::Buffer Tick();          ///< small wood-block tick
    static eng::Synth::Buffer Snap();          ///< camera shutter click-clack
    static eng::Synth::Buffer Score();         ///< two-note coin bling
    static eng::Synth::Buffer BubbleBreak();   ///< bubble pop with droplets
    static eng::Synth::Buffer RocketReady();   ///< rubbery squash winding up
    static eng::Synth::Buffer Rocket();        ///< lift-off roar rising into a whoosh
    static eng::Synth::Buffer Balloon();       ///< slide whistle floating up
    static eng::Synth::Buffer Liqueur();       ///< pour with glugging bubbles
};
