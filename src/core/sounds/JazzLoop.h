#pragma once
// Composes a cheerful small-combo bar-jazz loop: a major-key chord
// progression, a walking bass, electric-piano comping, a vibraphone (or muted
// trumpet) melody built from a repeated motif, and swung ride and brushes.
// The same definition always gives the same samples.
#include "platform/audio/Synth.h"

#include <cstdint>

enum class JazzChanges {
    Turnaround,  ///< I vi ii V twice a bar, with a IV and a VI7 in the second half
    Blackbird,   ///< I, VI7, II7, V7, a bar each: the sunny "sweet" changes
    Stroll,      ///< I IV, iii VI7, ii V: an easy walk around the key
    Bridge       ///< dominant chain III7 VI7 II7 V7 between tonic bars, for drive
};

struct JazzLoopDef {
    int key = 65;              ///< MIDI note of the tonic (65 = F4); only its pitch class counts
    float bpm = 120;           ///< tempo, quarter notes per minute
    float swing = 0.64f;       ///< second-eighth position, 0.5 straight .. 0.67 triplet
    JazzChanges changes = JazzChanges::Turnaround;
    uint32_t seed = 1;         ///< picks the melody, bass walk and comping
    bool trumpet = false;      ///< muted trumpet instead of vibraphone on the melody
    bool drive = false;        ///< busier drums: kick on 1 and 3, backbeat, fill at the end
};

class JazzLoop {
public:
    /// Length of the loop in bars of 4/4.
    static constexpr int kBars = 8;
    /// Stereo interleaved samples, exactly kBars long, seamless when looped;
    /// normalised to a peak of 0.89.
    static eng::Synth::Buffer Render(const JazzLoopDef& def);
    /// Length of a rendered loop in seconds.
    static double Seconds(const JazzLoopDef& def);
};
