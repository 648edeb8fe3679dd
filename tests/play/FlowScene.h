#pragma once
// The booted game with its level flow, for the flow's own tests: frame counts
// on the fixed clock, the music that plays, and the ad network's stand-in
// tuned so a video plays in one second.
#include "PlayScene.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "platform/Time.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Settings.h"
#include "play/CreateLevel.h"
#include "ui/NoBlurCanvus.h"

namespace play::test {

/// Ad settings kept for one test and put back after it.
struct AdTuning {
    eng::Settings saved = eng::Settings::Current();
    AdTuning() {
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
        eng::Settings& s = eng::Settings::Current();
        s.Set("ads.loadDelayMs", 100);
        s.Set("ads.videoSeconds", 1);
        s.Set("ads.closeSeconds", 0.2);
    }
    ~AdTuning() {
        eng::Settings::Current() = saved;
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
    }
};

class FlowScene {
public:
    AdTuning ads;
    PlayScene play;
    eng::test::GameHarness& game = play.game;

    /// On the map of a player who has unlocked up to `unlocked`.
    explicit FlowScene(int unlocked = PlayScene::kEveryLevel) : play(7, {}, unlocked) {}

    CreateLevel& flow() { return play.flow(); }
    GameDb& db() { return PlayGameDb(); }
    GameScene& view() { return *GameScene::instance; }
    eng::GameObject* Find(const std::string& path) { return game.world().Find(path); }

    /// Frames run until cond holds; -1 when it did not within max.
    int FramesUntil(const std::function<bool()>& cond, int max) {
        for (int i = 0; i <= max; ++i) {
            if (cond()) return i;
            game.Frames(1);
        }
        return -1;
    }
    /// Runs until the intro (or the restart) is over and a ball in play rests in its cup.
    bool Settle(int maxFrames = 60 * 6) {
        return play.RunUntil(
            [&] {
                GlassBall* b = GlassBall::instance;
                return !flow().IsRoutineRunning("LevelUp") && !GameScene::changing && b && b->inCup &&
                       !GameScene::GameOver && b->gameObject()->tag == "GlassBall" && !Active(flow().WhiteImage);
            },
            maxFrames);
    }
    /// Enters from the map by the level's button and runs the intro to its end.
    bool EnterAndSettle(int level) {
        play.PressLevel(level);
        return !::testing::Test::HasFatalFailure() && Settle();
    }

    eng::AudioSource* Music() {
        GameMgr* mgr = Singleton<GameMgr>::Existing();
        Audios* a = mgr ? mgr->Audios.Get() : nullptr;
        return a ? a->Source(0) : nullptr;
    }
    std::string MusicPlaying() {
        eng::AudioSource* m = Music();
        return m && m->isPlaying() ? m->clip : std::string();
    }
    bool Active(const eng::Handle<eng::GameObject>& h) { return h && h->activeSelf(); }
};

} // namespace play::test
