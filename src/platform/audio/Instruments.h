#pragma once
// The sequencer's instruments: a small jazz combo (electric piano, upright
// bass, vibraphone, muted trumpet, ride, brushes, hi-hat, kick) and two bright
// voices for jingles. Each returns an Instrument that renders one note.
#include "platform/audio/NoteSequencer.h"

namespace eng {

class Instruments {
public:
    /// Sine tines with a soft bell partial; rings about a second.
    static Instrument ElectricPiano();
    /// Plucked, round low notes that stop soon after release.
    static Instrument UprightBass();
    /// Mallet on metal bars: bright strike, long decay, motor tremolo.
    static Instrument Vibraphone();
    /// Filtered saw with breath attack and late vibrato.
    static Instrument MutedTrumpet();
    /// Metallic ride cymbal ping with a washing tail.
    static Instrument Ride();
    /// Brush swish on a snare.
    static Instrument Brush();
    /// Short closed hi-hat chick.
    static Instrument HiHat();
    /// Soft bass drum thump.
    static Instrument Kick();
    /// Square lead with a quick decay, for jingles.
    static Instrument ChipLead();
    /// Glockenspiel-like bell, for jingles and sparkles.
    static Instrument Bell();
};

} // namespace eng
