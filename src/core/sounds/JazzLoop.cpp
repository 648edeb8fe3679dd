/*
 * Composes and renders a swing loop from a small definition of key, tempo, chord changes and seed.
 * Layout turns the changes into timed chord slots; the bass, the piano chords and the melody then
 * read those slots and write notes into one sequencer, while the drums follow a fixed pattern. The
 * first three parts draw from a single Dice in turn, so one extra draw in an earlier part alters
 * the parts after it. The chord tables and the melody both span eight bars of four beats, and
 * kBars has to agree with them.
 */
#include "core/sounds/JazzLoop.h"

#include "platform/audio/Instruments.h"
#include "platform/audio/NoteSequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

// Composition notes: every chord is a root (semitones above the tonic) and a
// quality; a bar holds one chord or two of two beats. The bass walks in
// quarters: root on the chord's first beat, chord tones in between, and a
// chromatic or fifth approach into the next root, so the line leads across
// the loop's seam too. The melody repeats a two-bar rhythm motif (call,
// answer a step higher, call, cadence) with strong beats on chord tones and
// passing notes from the major scale, which keeps it hummable.

using namespace eng;

namespace {

enum class Quality { Maj7, Six, Dom7, Min7, Dim7 };

struct Chord {
    int root;       // semitones above the tonic
    Quality quality;
};

struct Slot {
    Chord chord;
    int beat;       // first beat in the loop
    int beats;      // length in beats
};

// Semitones above the chord's root, in the order root, third, fifth, and seventh or sixth. The
// bass and the piano read indexes 1 to 3, so a quality needs four tones.
std::vector<int> Tones(Quality q) {
    switch (q) {
    case Quality::Maj7: return {0, 4, 7, 11};
    case Quality::Six: return {0, 4, 7, 9};
    case Quality::Dom7: return {0, 4, 7, 10};
    case Quality::Min7: return {0, 3, 7, 10};
    case Quality::Dim7: return {0, 3, 6, 9};
    }
    return {0, 4, 7};
}

// Bars of one or two chords; the last bar always turns back to the top.
std::vector<std::vector<Chord>> Bars(JazzChanges c) {
    using Q = Quality;
    // Roots are relative to the tonic, so the same tables serve any key: with key 65 (F), V7 has
    // its root at 65 + 7 = 72, a C.
    const Chord I6{0, Q::Six}, Imaj{0, Q::Maj7}, vi{9, Q::Min7}, ii{2, Q::Min7}, V7{7, Q::Dom7},
        IV6{5, Q::Six}, IV7{5, Q::Dom7}, sIVdim{6, Q::Dim7}, VI7{9, Q::Dom7}, II7{2, Q::Dom7},
        iii{4, Q::Min7}, III7{4, Q::Dom7};
    switch (c) {
    case JazzChanges::Turnaround:
        return {{I6, vi}, {ii, V7}, {I6, vi}, {ii, V7}, {IV6, sIVdim}, {I6, VI7}, {ii, V7}, {I6, V7}};
    case JazzChanges::Blackbird:
        return {{Imaj}, {Imaj}, {VI7}, {VI7}, {II7}, {II7}, {ii, V7}, {I6, V7}};
    case JazzChanges::Stroll:
        return {{Imaj}, {IV7}, {iii, VI7}, {ii, V7}, {Imaj}, {IV7}, {ii, V7}, {I6, V7}};
    case JazzChanges::Bridge:
        return {{I6, vi}, {ii, V7}, {III7}, {VI7}, {II7}, {V7}, {I6, vi}, {ii, V7}};
    }
    return {{I6}};
}

// Small deterministic generator (LCG); std distributions differ between
// standard libraries, so the loop would not be the same everywhere.
class Dice {
public:
    // The multiplication spreads neighbouring seeds such as 11 and 12 far apart, and the added 1
    // keeps seed 0 from starting at state 0.
    explicit Dice(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low eight bits, which in a generator that wraps at a power of two repeat after
        // very short cycles. Below takes a remainder and would expose them.
        return m_state >> 8;
    }
    // A count of zero or less returns 0 without drawing, which avoids a division by zero and
    // leaves the sequence where it was.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint32_t m_state;
};

// The second step handles negative values: -1 % 12 is -1 in C++, and this turns it into 11.
int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

// The pitch of class `pc` nearest to `near`.
int Nearest(int pc, int near) {
    int best = near;
    int bestDist = 99;
    // The thirteen notes from -6 to +6 contain every pitch class, so a match is always found. At a
    // distance of six there are two candidates, and the strict comparison keeps the lower: class 0
    // near 66 gives 60, not 72.
    for (int m = near - 6; m <= near + 6; ++m) {
        if (PitchClass(m) == PitchClass(pc) && std::abs(m - near) < bestDist) {
            best = m;
            bestDist = std::abs(m - near);
        }
    }
    return best;
}

std::vector<Slot> Layout(JazzChanges c) {
    std::vector<Slot> slots;
    auto bars = Bars(c);
    for (size_t b = 0; b < bars.size(); ++b) {
        // One chord gets four beats, two get two each; in the second bar, the second chord starts
        // at beat 1 * 4 + 1 * 2 = 6. Three chords in a bar would get one beat each and leave the
        // fourth beat uncovered.
        int each = 4 / static_cast<int>(bars[b].size());
        for (size_t i = 0; i < bars[b].size(); ++i) {
            slots.push_back({bars[b][i], static_cast<int>(b) * 4 + static_cast<int>(i) * each, each});
        }
    }
    return slots;
}

void WalkBass(NoteSequencer& seq, int track, const std::vector<Slot>& slots, int key, Dice& dice) {
    auto bassRoot = [&](const Chord& ch) {
        int pc = PitchClass(key + ch.root);
        return 33 + ((pc - 9 + 12) % 12);  // A1 .. G#2
    };
    for (size_t s = 0; s < slots.size(); ++s) {
        const Slot& slot = slots[s];
        // The last slot looks ahead to the first, so the approach note also leads over the loop's
        // seam.
        const Slot& next = slots[(s + 1) % slots.size()];
        int root = bassRoot(slot.chord);
        int target = bassRoot(next.chord);
        auto tones = Tones(slot.chord.quality);
        for (int b = 0; b < slot.beats; ++b) {
            int pitch = root;
            // The b > 0 test keeps the root on the first beat even in a one-beat slot. Two-beat
            // slots therefore hold just a root and an approach note.
            if (b == slot.beats - 1 && b > 0) {
                int pick = dice.Below(3);
                // Approaches from a semitone below, a semitone above, or the fifth of the next
                // root. A fifth above 47 drops an octave: target 40 gives 47, but target 41 gives
                // 48 and so 36.
                pitch = pick == 0 ? target - 1 : pick == 1 ? target + 1 : target + 7 - (target + 7 > 47 ? 12 : 0);
            } else if (b > 0) {
                int tone = tones[static_cast<size_t>(1 + dice.Below(3))];
                pitch = root + tone;
                // Keeps the line in the bass register: root 44 plus a fifth is 51, which becomes
                // 39.
                if (pitch > 50) pitch -= 12;
            }
            float vel = b % 2 == 0 ? 0.95f : 0.8f;
            seq.AddNote(track, slot.beat + b, 0.85, static_cast<float>(pitch), vel);
        }
    }
}

void Comp(NoteSequencer& seq, int track, const std::vector<Slot>& slots, int key, Dice& dice) {
    int lead = 62;
    for (const Slot& slot : slots) {
        auto tones = Tones(slot.chord.quality);
        // Rootless voicing: third, fifth, seventh and the ninth, close round the last top.
        std::array<int, 4> pcs{tones[1], tones[2], tones[3], 2};
        // A diminished chord gets its own root instead of the ninth, so all four notes stay inside
        // the chord.
        if (slot.chord.quality == Quality::Dim7) pcs[3] = tones[0];
        std::vector<int> voicing;
        for (int pc : pcs) voicing.push_back(Nearest(key + slot.chord.root + pc, lead));
        std::sort(voicing.begin(), voicing.end());
        // Carries the register on to the next chord so that the hand moves little, and the clamp
        // stops it drifting over many bars. In F, the first I6 lands on 57, 60, 62 and 67 around
        // lead 62, so the next lead is 64.
        lead = std::clamp(voicing.back() - 3, 58, 66);
        std::vector<std::pair<double, double>> hits;
        if (slot.beats >= 4) {
            hits.push_back({0, 0.9});
            hits.push_back({1.5, 0.45});
            // This late chord, half a beat before the slot ends, pushes into the next bar on about
            // four passes in ten.
            if (dice.Chance(40)) hits.push_back({3.5, 0.4});
        } else {
            hits.push_back({dice.Chance(30) ? 0.5 : 0.0, 0.8});
            if (dice.Chance(45)) hits.push_back({1.5, 0.4});
        }
        for (auto [at, len] : hits) {
            for (int v : voicing) {
                seq.AddNote(track, slot.beat + at, len, static_cast<float>(v), at == 0 ? 0.75f : 0.6f);
            }
        }
    }
}

const Slot& SlotAt(const std::vector<Slot>& slots, double beat) {
    for (const Slot& s : slots) {
        if (beat >= s.beat && beat < s.beat + s.beats) return s;
    }
    // Covers a beat past the end of the layout. The slot list must not be empty, and Layout always
    // yields at least one slot.
    return slots.back();
}

void Melody(NoteSequencer& seq, int track, const std::vector<Slot>& slots, int key, Dice& dice) {
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    // A two-bar rhythm: onsets on the eighth grid, 4 to 7 of them.
    std::vector<double> motif;
    for (int e = 0; e < 16 && motif.size() < 7; ++e) {
        bool strong = e % 2 == 0;
        // The first onset is unconditional, so the motif is never empty and the padding below can
        // read its last element.
        if (e == 0 || dice.Chance(strong ? 55 : 40)) motif.push_back(e * 0.5);
    }
    while (motif.size() < 4) motif.push_back(motif.back() + 1.0);
    // Puts the tonic between 66 and 77, within half an octave of 72: class 5 gives 77, and class 7
    // gives 67 rather than 79.
    int base = 72 + ((PitchClass(key) + 6) % 12) - 6;  // tonic near C5
    int prev = base;
    int shift = 0;
    for (int phrase = 0; phrase < 4; ++phrase) {
        double top = phrase * 8.0;
        std::vector<double> onsets = motif;
        if (phrase == 3) onsets = {0, 1, 1.5, 2.5, 4};  // cadence, ends held on the tonic
        // The shift raises the pitch that candidates are sought around, not the notes themselves,
        // so the answer leans upward and still lands on chord or scale tones.
        if (phrase == 1) shift = 2;
        if (phrase == 2) shift = 0;
        for (size_t i = 0; i < onsets.size(); ++i) {
            double at = top + onsets[i];
            double nextAt = i + 1 < onsets.size() ? top + onsets[i + 1] : top + 7.5;
            // Notes last at most 1.5 beats and sound for nine tenths of that, which separates
            // them. The last one in a phrase counts up to beat 7.5, leaving a breath before the
            // next phrase.
            double len = std::min(1.5, nextAt - at) * 0.9;
            const Slot& slot = SlotAt(slots, at);
            bool strong = std::fmod(onsets[i], 1.0) == 0;
            std::vector<int> pool;
            if (strong) {
                for (int t : Tones(slot.chord.quality)) pool.push_back(key + slot.chord.root + t);
            } else {
                for (int t : kScale) pool.push_back(key + t);
            }
            int pitch = prev;
            if (phrase == 3 && i + 1 == onsets.size()) {
                // Goes to whichever tonic is closest to the line, so the ending never jumps more
                // than six semitones. It starts at beat 28 and is held for three, ending at 31,
                // before the loop restarts at 32.
                pitch = Nearest(key, prev);
                len = 3.0;
            } else {
                std::vector<int> near;
                for (int pc : pool) {
                    int m = Nearest(pc, prev + shift);
                    // Limits the tune to a fourth below and an octave above its base. If no
                    // candidate fits, the previous pitch is repeated and no dice are drawn.
                    if (m >= base - 5 && m <= base + 12) near.push_back(m);
                }
                if (!near.empty()) pitch = near[static_cast<size_t>(dice.Below(static_cast<int>(near.size())))];
            }
            prev = pitch;
            float vel = strong ? 0.8f : 0.9f;  // off-beats lean forward in swing
            seq.AddNote(track, at, len, static_cast<float>(pitch), vel);
        }
    }
}

void Drums(NoteSequencer& seq, int ride, int brush, int hat, int kick, bool drive) {
    for (int bar = 0; bar < JazzLoop::kBars; ++bar) {
        double b0 = bar * 4.0;
        for (double at : {0.0, 1.0, 1.5, 2.0, 3.0, 3.5}) {
            bool skip = std::fmod(at, 1.0) != 0;
            bool accent = at == 1.0 || at == 3.0;
            // The classic ride pattern: beats two and four are accented, and the notes between
            // beats are softest.
            seq.AddHit(ride, b0 + at, 0.1, 0, skip ? 0.55f : accent ? 0.9f : 0.7f);
        }
        seq.AddHit(hat, b0 + 1, 0.05, 0, 0.8f);
        seq.AddHit(hat, b0 + 3, 0.05, 0, 0.8f);
        seq.AddHit(brush, b0 + 1, 0.2, 0, drive ? 0.9f : 0.6f);
        seq.AddHit(brush, b0 + 3, 0.2, 0, drive ? 0.9f : 0.6f);
        if (bar % 2 == 1) seq.AddHit(brush, b0 + 3.5, 0.1, 0, 0.35f);
        for (int q = 0; q < 4; ++q) {
            // With drive the kick is strong on beats one and three; otherwise it is barely felt on
            // all four.
            float vel = drive ? (q % 2 == 0 ? 0.9f : 0.35f) : 0.35f;
            seq.AddHit(kick, b0 + q, 0.2, 0, vel);
        }
    }
    // A brush fill in the last bar, tightening to a sixteenth at the end, leads back into the top
    // of the loop.
    if (drive) {
        double last = (JazzLoop::kBars - 1) * 4.0;
        for (double at : {2.0, 2.5, 3.0, 3.5, 3.75}) seq.AddHit(brush, last + at, 0.1, 0, 0.8f);
    }
}

} // namespace

// Uses an empty sequencer purely as a clock, so the length is known without rendering. Tempo and
// swing must be set as in Render, or the two would disagree.
double JazzLoop::Seconds(const JazzLoopDef& def) {
    NoteSequencer seq({.bpm = def.bpm, .swing = def.swing});
    return seq.BeatToSeconds(kBars * 4.0);
}

Synth::Buffer JazzLoop::Render(const JazzLoopDef& def) {
    NoteSequencer seq({.bpm = def.bpm, .swing = def.swing});
    int bass = seq.AddTrack({.instrument = Instruments::UprightBass(), .gain = 0.9f, .pan = -0.1f});
    int keys = seq.AddTrack({.instrument = Instruments::ElectricPiano(), .gain = 0.22f, .pan = -0.35f});
    int lead = seq.AddTrack({.instrument = def.trumpet ? Instruments::MutedTrumpet() : Instruments::Vibraphone(),
                             .gain = def.trumpet ? 0.5f : 0.6f, .pan = 0.3f});
    int ride = seq.AddTrack({.instrument = Instruments::Ride(), .gain = 0.22f, .pan = 0.45f});
    int brush = seq.AddTrack({.instrument = Instruments::Brush(), .gain = 0.2f, .pan = -0.2f});
    int hat = seq.AddTrack({.instrument = Instruments::HiHat(), .gain = 0.12f, .pan = 0.3f});
    int kick = seq.AddTrack({.instrument = Instruments::Kick(), .gain = 0.45f, .pan = 0});

    // Only the pitch class of the key matters: 63 and 75 both become 63, and the result always
    // lies in 60 to 71.
    const int key = PitchClass(def.key) + 60;
    auto slots = Layout(def.changes);
    Dice dice(def.seed);
    // The order of these three calls is part of the music, because they share the dice: swapping
    // them would change the tune of every seed. The drums draw nothing and could go anywhere.
    WalkBass(seq, bass, slots, key, dice);
    Comp(seq, keys, slots, key, dice);
    Melody(seq, lead, slots, key, dice);
    Drums(seq, ride, brush, hat, kick, def.drive);

    Synth::Buffer out = seq.Render(kBars * 4.0, true);
    // Normalising the full mix means the track gains set only the balance; raising one makes the
    // others quieter in the result instead of lifting the peak.
    Synth::Normalize(out, 0.89f);
    return out;
}
