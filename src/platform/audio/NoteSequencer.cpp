/*
 * Stores notes in beats and turns them into stereo samples only in Render, so tracks must be added
 * before the notes that use them. Render warps each beat through the swing, gets the note's mono
 * samples from its track's instrument and sums them with gain and pan.
 */
#include "platform/audio/NoteSequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <numbers>

namespace eng {

NoteSequencer::NoteSequencer(SequencerDef def) : m_def(def) {
    // Keeps the division by bpm finite, and the swing inside the beat so time always moves
    // forward.
    m_def.bpm = std::max(1.0f, m_def.bpm);
    m_def.swing = std::clamp(m_def.swing, 0.05f, 0.95f);
}

int NoteSequencer::AddTrack(TrackDef def) {
    m_tracks.push_back(std::move(def));
    return static_cast<int>(m_tracks.size()) - 1;
}

void NoteSequencer::AddNote(int track, double beat, double lengthBeats, float midiNote, float velocity) {
    AddHit(track, beat, lengthBeats, Synth::MidiToHz(midiNote), velocity);
}

void NoteSequencer::AddHit(int track, double beat, double lengthBeats, float frequency, float velocity) {
    // Render indexes m_tracks without a check and relies on this one.
    if (track < 0 || track >= static_cast<int>(m_tracks.size())) return;
    m_notes.push_back({track, std::max(0.0, beat), std::max(0.0, lengthBeats), frequency, velocity});
}

double NoteSequencer::SecondsPerBeat() const { return 60.0 / m_def.bpm; }

double NoteSequencer::BeatToSeconds(double beat) const {
    // Within each beat the first half stretches to `swing` and the second
    // half shrinks to the rest, so whole beats stay on the grid.
    double whole = std::floor(beat);
    double f = beat - whole;
    double s = m_def.swing;
    // With swing 0.64 at 120 bpm, beat 2.5 becomes 2.64 beats, or 1.32 s.
    double warped = f < 0.5 ? f / 0.5 * s : s + (f - 0.5) / 0.5 * (1.0 - s);
    return (whole + warped) * SecondsPerBeat();
}

Synth::Buffer NoteSequencer::Render(double lengthBeats, bool loop) const {
    const size_t frames = Synth::SamplesFor(BeatToSeconds(std::max(0.0, lengthBeats)));
    Synth::Buffer out(frames * 2, 0.0f);
    // Loops repeat their notes (drum hits, comping voicings, bass roots):
    // each distinct note of a track is rendered once.
    std::map<std::tuple<int, float, double, float>, Synth::Buffer> rendered;
    for (const Placed& n : m_notes) {
        const TrackDef& track = m_tracks[static_cast<size_t>(n.track)];
        if (!track.instrument) continue;
        double start = BeatToSeconds(n.beat);
        // Both ends are warped, so an eighth on the beat is held longer than one off it.
        double held = BeatToSeconds(n.beat + n.lengthBeats) - start;
        // Rounding to 0.1 ms lets lengths that differ only by floating-point error share one
        // rendering.
        auto key = std::make_tuple(n.track, n.frequency, std::round(held * 1e4) / 1e4, n.velocity);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
            NoteEvent event{.frequency = n.frequency, .seconds = std::get<2>(key), .velocity = n.velocity};
            it = rendered.emplace(key, track.instrument(event)).first;
        }
        const Synth::Buffer& mono = it->second;
        // Maps pan to 0 to 90 degrees; squared cosine and sine sum to 1, so loudness holds, with
        // about 0.707 per side at centre.
        double angle = (std::clamp(track.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        float left = static_cast<float>(std::cos(angle)) * track.gain;
        float right = static_cast<float>(std::sin(angle)) * track.gain;
        size_t at = Synth::SamplesFor(start);
        if (!loop && (at + mono.size()) * 2 > out.size()) out.resize((at + mono.size()) * 2, 0.0f);
        for (size_t i = 0; i < mono.size(); ++i) {
            size_t f = at + i;
            if (loop) {
                if (frames == 0) break;
                // A tail longer than the loop wraps repeatedly; the check above avoids a modulo by
                // zero.
                f %= frames;
            }
            out[f * 2] += mono[i] * left;
            out[f * 2 + 1] += mono[i] * right;
        }
    }
    return out;
}

} // namespace eng
