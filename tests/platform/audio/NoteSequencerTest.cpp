/*
 * Schedules notes in beats on tracks and renders them to interleaved stereo. The stub instrument
 * returns a flat buffer at the note's velocity, so one sample read from the mix shows the gain,
 * pan and timing applied there. It also counts its calls, which shows when a rendered note is
 * reused.
 */
#include "platform/audio/NoteSequencer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// An instrument that counts its calls and rings `ring` seconds at level 1.
Instrument Counting(int& calls, double ring) {
    // The counter is captured by reference and must outlive the sequencer's use of the instrument;
    // the ring time is copied.
    return [&calls, ring](const NoteEvent& n) {
        ++calls;
        return Synth::Buffer(Synth::SamplesFor(n.seconds + ring), n.velocity);
    };
}

} // namespace

TEST(NoteSequencer, SwingDelaysTheSecondEighthOnly) {
    NoteSequencer seq({.bpm = 120, .swing = 2.0f / 3});
    struct Row { double beat; double seconds; };
    // A beat lasts 0.5 s here and swing puts its middle at two thirds, so beat 0.5 falls at 1/3 s.
    // Beat 2.25 is half way to that point: a third of a beat, or 1/6 s, past 1.0.
    const Row rows[] = {{0, 0}, {0.5, 1.0 / 3}, {1, 0.5}, {1.5, 0.5 + 1.0 / 3}, {2.25, 1.0 + 1.0 / 6}, {4, 2}};
    for (const auto& r : rows) EXPECT_NEAR(seq.BeatToSeconds(r.beat), r.seconds, 1e-6) << r.beat;
    NoteSequencer straight({.bpm = 60});
    EXPECT_NEAR(straight.BeatToSeconds(2.5), 2.5, 1e-9);
}

TEST(NoteSequencer, LoopIsExactlyItsLengthAndWrapsTails) {
    int calls = 0;
    NoteSequencer seq({.bpm = 60});
    int t = seq.AddTrack({.instrument = Counting(calls, 1.0), .gain = 1, .pan = 0});
    // At 60 a minute beats are seconds: it sounds from 3.5 to 5.0, so looping brings the last
    // second round to 0 to 1.
    seq.AddNote(t, 3.5, 0.5, 60);  // rings a second past the end of a 4-beat loop
    auto loop = seq.Render(4, true);
    ASSERT_EQ(loop.size(), Synth::SamplesFor(4.0) * 2);
    EXPECT_GT(loop[2 * Synth::SamplesFor(0.5)], 0.5f);   // the tail came round to the top
    EXPECT_EQ(loop[2 * Synth::SamplesFor(1.5)], 0.0f);   // and stopped where the note did
    auto once = seq.Render(4, false);
    EXPECT_EQ(once.size(), Synth::SamplesFor(5.0) * 2);
    EXPECT_EQ(once[2 * Synth::SamplesFor(0.5)], 0.0f);
}

TEST(NoteSequencer, PansWithEqualPower) {
    int calls = 0;
    NoteSequencer seq({.bpm = 60});
    int left = seq.AddTrack({.instrument = Counting(calls, 0), .gain = 1, .pan = -1});
    int mid = seq.AddTrack({.instrument = Counting(calls, 0), .gain = 1, .pan = 0});
    seq.AddNote(left, 0, 1, 60);
    seq.AddNote(mid, 1, 1, 60);
    auto b = seq.Render(2, true);
    size_t a = Synth::SamplesFor(0.5), c = Synth::SamplesFor(1.5);
    // Hard left puts the full level on one side. The centre gives each side the root of a half, so
    // the squares still sum to 1.
    EXPECT_NEAR(b[2 * a], 1, 1e-6);
    EXPECT_NEAR(b[2 * a + 1], 0, 1e-6);
    EXPECT_NEAR(b[2 * c], std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(b[2 * c + 1], std::sqrt(0.5), 1e-6);
}

TEST(NoteSequencer, RendersEachDistinctNoteOnce) {
    int calls = 0;
    NoteSequencer seq({.bpm = 120});
    int t = seq.AddTrack({.instrument = Counting(calls, 0.1)});
    for (int b = 0; b < 8; ++b) seq.AddNote(t, b, 0.5, 60, 0.8f);
    seq.AddNote(t, 0, 0.5, 62, 0.8f);
    seq.AddNote(t, 1, 0.5, 60, 0.5f);
    seq.Render(8, true);
    // Ten notes, but three distinct ones: the repeated 60, the 62, and the 60 at a lower velocity.
    // The start beat does not count.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seq.NoteCount(), 10u);
}

TEST(NoteSequencer, IgnoresNotesOnUnknownTracksAndEmptyInstruments) {
    NoteSequencer seq;
    // No track exists yet, so even index 0 is unknown and the note is dropped.
    seq.AddNote(0, 0, 1, 60);
    seq.AddNote(-1, 0, 1, 60);
    int silent = seq.AddTrack({});
    seq.AddNote(silent, 0, 1, 60);
    // A note on a track without an instrument is kept and counted; it just adds no sound.
    EXPECT_EQ(seq.NoteCount(), 1u);
    auto b = seq.Render(1, true);
    EXPECT_EQ(Synth::Peak(b), 0.0f);
    EXPECT_TRUE(seq.Render(0, true).empty());
}

} // namespace eng
