/*
 * Checks what happens when the mixer library cannot be loaded: the device falls back to silence,
 * the failure is logged once, and the usual library can be loaded afterwards. The fixture puts a
 * table with a file name that does not exist in place of the usual one, and every MixerLibrary
 * call in these tests goes through it until StandIn(nullptr) takes it away.
 */
#include "platform/audio/sdl/MixerLibrary.h"

#include "platform/LazyLibrary.h"
#include "platform/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {
namespace {

int LinesWith(const LogCapture& log, std::string_view what) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const std::string& l) { return l.find(what) != std::string::npos; }));
}

struct MissingMixer : ::testing::Test {
    LazyLibrary<MixerLibrary> missing{{"libtamblo-no-mixer.so.0"}, "no sound"};
    void SetUp() override { MixerLibrary::StandIn(&missing); }
    void TearDown() override { MixerLibrary::StandIn(nullptr); }
};

} // namespace

// Without SDL_mixer the game plays silently on the null device: told once,
// however often the device is asked for.
TEST_F(MissingMixer, TheDeviceFallsBackToSilenceWithOneErrorLine) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // The error text is filled in on every failed try, although the log gets its line only
        // once over all the rounds.
        std::string error;
        EXPECT_FALSE(SdlAudioDevice::TryOpen({.channels = 4}, error));
        EXPECT_NE(error.find("SDL_mixer"), std::string::npos) << error;
        auto device = AudioDevice::Open({.channels = 4});
        ASSERT_TRUE(device);
        EXPECT_EQ(device->BackendName(), "null");
        EXPECT_EQ(device->ChannelCount(), 4);
    }
    EXPECT_EQ(LinesWith(log, "cannot load libtamblo-no-mixer.so.0"), 1);
    EXPECT_EQ(LinesWith(log, "no sound"), 1);
}

TEST_F(MissingMixer, TheUsualLibraryLoadsAgainAfterwards) {
    EXPECT_EQ(MixerLibrary::Get(), nullptr);
    // TearDown repeats this call, which does no harm: null simply means the usual library.
    MixerLibrary::StandIn(nullptr);
    const MixerLibrary* mixer = MixerLibrary::Get();
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(mixer->OpenAudioDevice && mixer->Playing && mixer->SetPanning);
    EXPECT_EQ(MixerLibrary::Get(), mixer) << "loaded once";
}

} // namespace eng

namespace eng {

// A preload that fails logs nothing from its thread; the first use tells why.
TEST_F(MissingMixer, AFailedPreloadIsToldByTheFirstUse) {
    LogCapture log;
    MixerLibrary::Preload();
    // Gives the preload time to fail on its own thread, so that a line logged from there would
    // show in the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(LinesWith(log, "libtamblo-no-mixer.so.0"), 0);
    EXPECT_EQ(MixerLibrary::Get(), nullptr);
    EXPECT_EQ(MixerLibrary::Get(), nullptr);
    EXPECT_EQ(LinesWith(log, "cannot load libtamblo-no-mixer.so.0"), 1);
}

} // namespace eng
