#include "play/PlayAudio.h"

#include "core/GameMgr.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {
class PlayAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.Frames(2);
        GameMgr* mgr = Singleton<GameMgr>::Existing();
        ASSERT_TRUE(mgr && mgr->Audios);
        pool = mgr->Audios.Get();
        ASSERT_NE(pool->Source(1), nullptr);
    }
    eng::test::GameHarness g;
    Audios* pool = nullptr;
};
} // namespace

// The clip is the pool's field, so scene data that renames it is followed.
TEST_F(PlayAudioTest, NamedEffectPlaysThePoolsClip) {
    PlayAudio::Sfx(&Audios::Punch);
    EXPECT_EQ(pool->Source(1)->clip, "Punch");
    EXPECT_TRUE(pool->Source(1)->isPlaying());
    pool->StopAllSfx();
    pool->TouchFloor = "Fail";
    PlayAudio::Sfx(&Audios::TouchFloor);
    EXPECT_EQ(pool->Source(1)->clip, "Fail");
}

// Only Ice[0] to Ice[6] are drawn, each of them, also when the scene holds more.
TEST_F(PlayAudioTest, IceDrawsFromTheFirstSevenOnly) {
    pool->Ice = {"Ice0", "Ice1", "Ice2", "Ice3", "Ice4", "Ice5", "Ice6", "Punch", "Score"};
    eng::Random::Seed(3);
    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i) {
        pool->StopAllSfx();
        PlayAudio::Ice();
        drawn.insert(pool->Source(1)->clip);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Ice0", "Ice1", "Ice2", "Ice3", "Ice4", "Ice5", "Ice6"}));
}

// A short or empty list (bad scene data) plays what it has, or nothing.
TEST_F(PlayAudioTest, ShortIceListStaysInside) {
    pool->Ice = {"Ice2"};
    PlayAudio::Ice();
    EXPECT_EQ(pool->Source(1)->clip, "Ice2");
    pool->StopAllSfx();
    pool->Ice.clear();
    PlayAudio::Ice();
    EXPECT_FALSE(pool->Source(1)->isPlaying());
}
