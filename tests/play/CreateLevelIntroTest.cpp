// Entering a level and its intro, on the fixed clock (60 frames a second).
#include "FlowScene.h"
#include "core/Look.h"
#include "play/EffectBar.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

#include <cstdlib>
#include <filesystem>

using play::test::FlowScene;

namespace {
std::string TextOf(const eng::Handle<eng::GameObject>& h) { return Look::GetText(h.Get()); }
float SizeOf(const eng::Handle<eng::GameObject>& h) { return h ? h->GetComponent<eng::Text>()->fontSize : 0; }
} // namespace

TEST(CreateLevelIntro, EnteringWhileLockedChangesNothing) {
    FlowScene s;
    s.db().GameLevel = 7;
    GameScene::StartGameTime = 1.5f;
    GameScene::changing = true;
    const int attempts = GameScene::oneStageAttempNumber;
    s.flow().EnterTheLevel(3, CreateLevel::LevelButton(3));
    EXPECT_EQ(s.db().GameLevel, 7);
    EXPECT_FLOAT_EQ(GameScene::StartGameTime, 1.5f);
    EXPECT_FALSE(s.flow().IsRoutineRunning("LevelUp"));
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Map);
    s.game.Seconds(1);
    EXPECT_FALSE(s.flow().CurrentLevel);
    EXPECT_EQ(GameScene::oneStageAttempNumber, attempts);
}

TEST(CreateLevelIntro, BannerTextsAndSizes) {
    struct Row {
        int level, map;
        bool boss;
        const char *line1, *line2;
        float size1, size2;
    };
    const Row rows[] = {
        {0, 0, false, "LEVEL 1", "1 of 90", 180, 100},
        {41, 4, false, "LEVEL 42", "42 of 90", 180, 100},
        {2, 0, true, "BOSS", "#01", 230, 115},
        {89, 8, true, "BOSS", "#09", 230, 115},
    };
    for (const Row& r : rows) {
        CreateLevel::Banner b = CreateLevel::BannerFor(r.level, r.map, r.boss);
        EXPECT_EQ(b.line1, r.line1) << r.level;
        EXPECT_EQ(b.line2, r.line2) << r.level;
        EXPECT_EQ(b.size1, r.size1) << r.level;
        EXPECT_EQ(b.size2, r.size2) << r.level;
    }
}

namespace {
/// The real way into a level: home, a press on the tap text, the map settles,
/// then the test presses a level's button as a player does.
struct FromHome {
    play::test::AdTuning ads;
    play::test::PlayScene play;
    eng::test::GameHarness& game = play.game;
    /// On the saved game of a player who has unlocked up to `unlocked`.
    explicit FromHome(int unlocked = 0) : play(7, {}, unlocked) { game.Seconds(0.5f); }
    GameScene& view() { return *GameScene::instance; }
    int FramesUntil(const std::function<bool()>& cond, int max) {
        for (int i = 0; i <= max; ++i) {
            if (cond()) return i;
            game.Frames(1);
        }
        return -1;
    }
    bool Active(const eng::Handle<eng::GameObject>& h) { return h && h->activeSelf(); }
    std::string MusicPlaying() {
        GameMgr* mgr = Singleton<GameMgr>::Existing();
        Audios* a = mgr ? mgr->Audios.Get() : nullptr;
        eng::AudioSource* m = a ? a->Source(0) : nullptr;
        return m && m->isPlaying() ? m->clip : std::string();
    }
};
} // namespace

// From the map: the banner 0.5 s after the tap (and the frame of its two
// end-of-frame waits), the builder and the level music 0.5 s later, the
// intro's end 1.5 s after the banner.
TEST(CreateLevelIntro, EntryFromTheMapOnTime) {
    FromHome s;
    ASSERT_EQ(s.view().SceneStatus, GameScene::StayInScene::Map);
    ASSERT_NE(CreateLevel::instance, nullptr);
    CreateLevel& f = *CreateLevel::instance;
    GameScene::oneStageAnyliticsAttempNumber = 3;
    const int attempts = GameScene::oneStageAttempNumber;
    eng::GameObject* button = CreateLevel::LevelButton(0);
    ASSERT_NE(button, nullptr);
    const float buttonY = button->transform.localPosition.y;

    // A player's press: down on one frame, the click on the release of the
    // next. Frames count from the press's return; the click's own frame
    // already moved the button's bounce one step.
    ASSERT_TRUE(s.game.Press(button->Path()));
    EXPECT_TRUE(GameScene::changing) << "locked in the frame of the click";
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game);
    EXPECT_FALSE(GameScene::inMap);
    EXPECT_FLOAT_EQ(GameScene::StartGameTime, static_cast<float>(eng::Time::time()));

    s.game.Frames(8); // the button's bounce peaks at 0.15 s
    EXPECT_NEAR(button->transform.localScale.x, 1.2f, 1e-3);
    EXPECT_NEAR(button->transform.localPosition.y, buttonY + 50, 1e-2);

    int banner = 8 + s.FramesUntil([&] { return s.Active(f.LevelBlock); }, 60);
    EXPECT_EQ(banner, 31);
    EXPECT_TRUE(f.CurrentLevel) << "the copy comes with the banner";
    EXPECT_EQ(TextOf(f.LevelBlockText), "LEVEL 1");
    EXPECT_EQ(TextOf(f.LevelBlockText2), "1 of 90");
    EXPECT_EQ(SizeOf(f.LevelBlockText), 180);
    EXPECT_EQ(SizeOf(f.LevelBlockText2), 100);
    EXPECT_FALSE(f.LevelBlockText->GetComponent<eng::Shadow>()->enabled());
    EXPECT_EQ(TextOf(s.view().TopLevelText), "Level : 1");
    EXPECT_EQ(TextOf(s.view().TopTryText), "Try : 0");
    EXPECT_EQ(GameScene::oneStageAttempNumber, attempts + 1);
    EXPECT_EQ(GameScene::oneStageAnyliticsAttempNumber, 0);
    EXPECT_TRUE(s.Active(s.view().LevelUIGroup));
    EXPECT_FALSE(s.Active(s.view().BossLevelUIGroup));
    EXPECT_FALSE(s.Active(f.WhiteImage)) << "no white fade from the map";
    BuildFloors* builder = f.CurrentLevel->GetComponentInChildren<BuildFloors>(true);
    ASSERT_NE(builder, nullptr);
    EXPECT_TRUE(builder->cupList.empty());

    int music = s.FramesUntil([&] { return s.MusicPlaying() == "LevelBGM"; }, 60);
    EXPECT_NEAR(music, 30, 1) << "level music 0.5 s after the banner";
    int built = music + s.FramesUntil([&] { return !builder->cupList.empty(); }, 60);
    EXPECT_NEAR(built, 30, 1) << "builder 0.5 s after the banner";
    EXPECT_TRUE(s.Active(s.view().UIObjects));
    EXPECT_FALSE(s.Active(s.view().LevelMenuBoard));
    EXPECT_NEAR(button->transform.localScale.x, 1, 1e-3);
    EXPECT_NEAR(button->transform.localPosition.y, buttonY, 1e-2);

    int end = banner + built + s.FramesUntil([&] { return !f.IsRoutineRunning("LevelUp"); }, 120);
    EXPECT_EQ(end, 121);
    EXPECT_FALSE(GameScene::changing);
    s.game.Seconds(0.6f);
    EXPECT_FALSE(s.Active(f.LevelBlock)) << "the banner fades out after the intro";
}

// A boss level: boss banner, the glasses' intro, the intro's end 3.2 s after
// the tap, level music from 1 s to 1.3 s, no interstitial decision.
TEST(CreateLevelIntro, BossLevelIntro) {
    FromHome s(2);
    ASSERT_NE(CreateLevel::instance, nullptr);
    CreateLevel& f = *CreateLevel::instance;
    // An interstitial would be due at once.
    Tuner::interstitialShowLogic = {0, 0, 0, 0, 0, 0};
    s.game.Seconds(0.3f); // the interstitial the flow asked for has loaded
    eng::GameObject* button = CreateLevel::LevelButton(2);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(s.game.Press(button->Path())); // frames count from the press's return
    GameScene::oneStageAttempNumber = 5;
    int banner = s.FramesUntil([&] { return s.Active(f.LevelBlock); }, 60);
    EXPECT_EQ(banner, 31);
    EXPECT_EQ(TextOf(f.LevelBlockText), "BOSS");
    EXPECT_EQ(TextOf(f.LevelBlockText2), "#01");
    EXPECT_EQ(SizeOf(f.LevelBlockText), 230);
    EXPECT_EQ(SizeOf(f.LevelBlockText2), 115);
    auto* shadow = f.LevelBlockText->GetComponent<eng::Shadow>();
    EXPECT_TRUE(shadow->enabled());
    EXPECT_EQ(shadow->effectColor.ToHex(), Tuner::UIColors[0][2].ToHex());
    EXPECT_FALSE(s.Active(s.view().LevelUIGroup));
    EXPECT_TRUE(s.Active(s.view().BossLevelUIGroup));
    EXPECT_EQ(Look::GetText(s.view().BossBannerObj[3].Get()), "#01");

    int music = s.FramesUntil([&] { return s.MusicPlaying() == "LevelBGM"; }, 60);
    EXPECT_NEAR(banner + music, 61, 1);
    int stopped = s.FramesUntil([&] { return s.MusicPlaying() != "LevelBGM"; }, 60);
    EXPECT_NEAR(banner + music + stopped, 79, 1) << "the boss intro stops the level music at 1.3 s";
    EXPECT_TRUE(s.Active(f.BossCup1Obj[0]));
    int boss = s.FramesUntil([&] { return s.MusicPlaying() == "BossBGM"; }, 120);
    EXPECT_NEAR(banner + music + stopped + boss, 79 + 48, 1) << "boss music 0.8 s into the boss intro";

    int end = s.FramesUntil([&] { return !f.IsRoutineRunning("LevelUp"); }, 200);
    EXPECT_NEAR(banner + music + stopped + boss + end, 193, 1) << "3.2 s and a frame";
    EXPECT_FALSE(s.Active(f.BossCup1Obj[0])) << "the glasses shrink away";
    EXPECT_FALSE(s.Active(f.BossCup2Obj[0]));
    EXPECT_TRUE(s.Active(f.BossEffectBarGroup));
    EXPECT_EQ(GameScene::oneStageAttempNumber, 6) << "no interstitial at a boss intro";
}

// The boss intro holds the input lock for its whole 3.2 s: the ball's drop
// into the start cup (about 2.3 s after the tap) does not release it, so a
// tap under the banner does not shoot and the back key does not open the
// options board over the intro.
TEST(CreateLevelIntro, BossIntroKeepsTheLockPastTheBallsLanding) {
    FlowScene s;
    CreateLevel& f = s.flow();
    s.play.PressLevel(2);
    ASSERT_TRUE(s.play.RunUntil([] { return GlassBall::instance && GlassBall::instance->inCup; }, 180));
    s.game.Seconds(0.2f); // about 2.5 s after the tap
    ASSERT_TRUE(f.IsRoutineRunning("LevelUp")) << "the boss intro still runs";
    EXPECT_TRUE(GameScene::changing) << "the landing in the start cup left the lock on";

    eng::LogCapture log;
    s.game.app().ScriptBack();
    s.game.Frames(3);
    EXPECT_FALSE(log.Contains("[OptionBoard] OpenBoard")) << "the back key does nothing during the intro";
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game);

    s.play.Shoot();
    s.game.Frames(6); // a tap's press and release, and a frame to act
    EXPECT_TRUE(s.play.ball().inCup) << "a tap during the boss intro does not shoot";
    EXPECT_TRUE(s.play.ball().canPunch);

    // The intro's own end releases the lock; then a tap shoots.
    ASSERT_TRUE(s.play.RunUntil([&] { return !f.IsRoutineRunning("LevelUp"); }, 120));
    EXPECT_FALSE(GameScene::changing);
    s.play.Shoot();
    EXPECT_TRUE(s.play.RunUntil([&] { return !s.play.ball().inCup; }, 60)) << "after the intro a tap shoots";
}

// Going on after a first win: a white fade over the old level and the map,
// the next level's button bounces, the old copy goes, the music goes on.
TEST(CreateLevelIntro, IntroAfterAWinFadesOverTheOldLevel) {
    FlowScene s(3);
    CreateLevel& f = s.flow();
    ASSERT_TRUE(s.EnterAndSettle(3));
    eng::Handle<eng::GameObject> old = f.CurrentLevel;
    ASSERT_EQ(s.MusicPlaying(), "LevelBGM");
    GameScene::StartGameTime = 2.f;

    f.createLevel();
    EXPECT_EQ(s.db().GameLevel, 4);
    EXPECT_EQ(s.db().UnlockedLevel, 4);
    bool musicStopped = false;
    bool whiteSeen = false;
    int banner = s.FramesUntil(
        [&] {
            musicStopped |= s.MusicPlaying() != "LevelBGM";
            whiteSeen |= s.Active(f.WhiteImage);
            return f.CurrentLevel.Get() != old.Get();
        },
        300);
    // The checker's end-of-frame wait, 0.5 s, then 1.85 s of fade and bounce.
    EXPECT_NEAR(banner, 1 + 30 + 111, 1);
    EXPECT_EQ(f.lastOutcome, CreateLevel::WinOutcome::NextLevel);
    EXPECT_TRUE(whiteSeen);
    EXPECT_TRUE(old) << "the old copy stays until the banner's first step ends";
    EXPECT_TRUE(s.Active(s.view().LevelMenuBoard));
    s.game.Frames(13);
    EXPECT_FALSE(old) << "destroyed 0.2 s after the banner";
    EXPECT_TRUE(s.Settle());
    EXPECT_FALSE(musicStopped) << "the music that plays goes on";
    EXPECT_FLOAT_EQ(GameScene::StartGameTime, 2.f) << "going on keeps the pacing clock";
    EXPECT_EQ(TextOf(f.LevelBlockText), "LEVEL 5");
}

TEST(CreateLevelIntro, PulseOfTheFurthestUnlockedButton) {
    FlowScene s(4);
    eng::GameObject* button = CreateLevel::LevelButton(4);
    ASSERT_NE(button, nullptr);
    s.flow().stopButtonAni(); // the map's own pulse runs since it opened: start from rest
    s.flow().startButtonAni();
    s.game.Seconds(0.5f);
    EXPECT_NEAR(button->transform.localScale.x, 1.1f, 0.01f);
    s.game.Seconds(0.5f);
    EXPECT_NEAR(button->transform.localScale.x, 1.f, 0.01f);
    s.game.Seconds(0.25f);
    s.flow().stopButtonAni();
    EXPECT_FALSE(s.flow().IsRoutineRunning("nowButtonAni"));
    EXPECT_EQ(button->transform.localScale.x, 1.f);
    s.game.Seconds(0.5f);
    EXPECT_EQ(button->transform.localScale.x, 1.f) << "its tweens are cancelled";
}

// Pictures of the banner and of the boss intro (kept with TAMBLO_KEEP_SHOTS).
TEST(CreateLevelIntro, BannerPictures) {
    for (int level : {2, 0}) {
        FlowScene s;
        s.play.PressLevel(level);
        s.game.Seconds(level == 2 ? 1.9f : 1.2f);
        auto png = s.game.DataDir() / "banner.png";
        ASSERT_TRUE(s.game.app().Screenshot(png.string()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/banner_level" + std::to_string(level + 1) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

// The boss intro flashes its bars through the landing flash: each must be a flash bar.
TEST(CreateLevelIntro, EveryBossBarIsAFlashBar) {
    FlowScene s;
    CreateLevel& flow = *CreateLevel::instance;
    for (const auto* bars : {&flow.BossEffectBar, &flow.BossCup1EffectBar, &flow.BossCup2EffectBar}) {
        EXPECT_FALSE(bars->empty());
        for (const auto& bar : *bars) {
            ASSERT_TRUE(bar);
            EXPECT_NE(bar->GetComponent<EffectBar>(), nullptr) << bar->name;
        }
    }
}
