#pragma once
// A tiny note sequencer for jingles and music loops. Notes are placed in
// beats; the sequencer turns beats into seconds (tempo and swing), asks each
// track's instrument for the note's samples and mixes them in stereo. A loop
// render is exactly its length long and wraps ringing tails to the start, so
// a clip played looped has no seam.
#include "platform/audio/Synth.h"

#include <functional>
#include <vector>

namespace eng {

/// One note as an instrument sees it.
struct NoteEvent {
    float frequency = 440;  ///< pitch, Hz (drum instruments may ignore it)
    double seconds = 0.25;  ///< held time, seconds; the instrument may ring on after it
    float velocity = 1;     ///< loudness 0..1
};

/// Makes the mono samples of one note. It must depend on the note alone:
/// the sequencer renders each distinct note of a track once and reuses it.
using Instrument = std::function<Synth::Buffer(const NoteEvent&)>;

struct TrackDef {
    Instrument instrument;  ///< renders each note of the track
    float gain = 1;         ///< track level
    float pan = 0;          ///< -1 left .. 1 right (equal power)
};

struct SequencerDef {
    float bpm = 120;        ///< quarter-note beats per minute
    float swing = 0.5f;     ///< where the second eighth of a beat falls, 0.5 straight .. ~0.67 triplet swing
};

class NoteSequencer {
public:
    explicit NoteSequencer(SequencerDef def = {});

    /// Returns the track's index.
    int AddTrack(TrackDef def);
    /// A note at `beat` (from 0) held `lengthBeats`, pitch a MIDI note number.
    /// A note on an unknown track is ignored.
    void AddNote(int track, double beat, double lengthBeats, float midiNote, float velocity = 1);
    /// A note given by frequency in Hz (drums, effects).
    void AddHit(int track, double beat, double lengthBeats, float frequency, float velocity = 1);

    /// Seconds from the top to `beat`, with swing applied to off-beat eighths.
    double BeatToSeconds(double beat) const;
    double SecondsPerBeat() const;
    size_t NoteCount() const { return m_notes.size(); }

    /// Stereo interleaved samples. With `loop` the result is exactly
    /// `lengthBeats` long and anything past the end is added at the start;
    /// otherwise it runs until the last tail has rung out (at least `lengthBeats`).
    Synth::Buffer Render(double lengthBeats, bool loop) const;

private:
    struct Placed {
        int track;
        double beat;
        double lengthBeats;
        float frequency;
        float velocity;
    };

    SequencerDef m_def;
    std::vector<TrackDef> m_tracks;
    std::vector<Placed> m_notes;
};

} // namespace eng
