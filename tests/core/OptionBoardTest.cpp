#include "core/OptionBoard.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/ScrollRect.h"
#include "play/Bland.h"
#include "ui/NoBlurCanvus.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

using Status = GameScene::StayInScene;

namespace {
// The booted game with its options board, on the map or in a level.
struct Board {
    eng::test::GameHarness g;
    OptionBoard* b = nullptr;

    explicit Board(bool onMap) {
        // Off the home screen (its intro, then the tap), which holds a blur of its own.
        g.Seconds(1.2f);
        if (NoBlurCanvus* home = NoBlurCanvus::instance) home->CloseHome();
        g.Seconds(1);
        b = OptionBoard::instance;
        if (!b) throw std::runtime_error("no options board in the game scene");
        GameScene::changing = false;
        GameScene::inMap = onMap;
        GameScene::instance->SceneStatus = onMap ? Status::Map : Status::Game;
    }
    ::GameDb& db() { return TechMgr::Datastore()->GameDb(); }
    Audios& audio() { return *Singleton<GameMgr>::Existing()->Audios; }
    Status status() { return GameScene::instance->SceneStatus; }
    float boardY() { return b->TheBoard->transform.position().y; }
    eng::GameObject* mapUi() { return GameScene::instance->MapUIGroup.Get(); }
    float scroll() { return b->CreditsPanel->GetComponent<eng::ScrollRect>()->verticalNormalizedPosition(); }
};
} // namespace

TEST(OptionBoard, OpenAndCloseFromTheMapAndFromALevel) {
    for (bool onMap : {true, false}) {
        Board t(onMap);
        const std::string where = onMap ? "map" : "level";
        const int clicks = t.db().clickOption;
        t.b->OpenBoard();
        EXPECT_EQ(t.status(), Status::OptionBoard) << where;
        EXPECT_TRUE(GameScene::changing) << where;
        EXPECT_FALSE(GameScene::inMap) << "no map swipes behind the board";
        EXPECT_EQ(t.db().clickOption, clicks + 1);
        EXPECT_TRUE(t.b->TheBoard->activeSelf());
        EXPECT_TRUE(t.b->OptionBlockItem->activeSelf());
        t.g.Seconds(0.4f);
        EXPECT_TRUE(GameScene::changing) << "locked until the board arrives";
        EXPECT_EQ(Bland::iteration, 3) << "the blur is up after 0.3 s";
        t.g.Seconds(0.15f);
        EXPECT_FALSE(GameScene::changing) << where;
        EXPECT_NEAR(t.boardY(), OptionBoard::kOpenY, 1e-3);

        t.b->CloseBoard();
        EXPECT_EQ(t.status(), onMap ? Status::Map : Status::Game) << where;
        EXPECT_TRUE(GameScene::changing);
        t.g.Seconds(0.6f);
        EXPECT_FALSE(GameScene::changing);
        EXPECT_EQ(GameScene::inMap, onMap) << where;
        EXPECT_FALSE(t.b->TheBoard->activeSelf());
        EXPECT_FALSE(t.b->OptionBlockItem->activeSelf());
        EXPECT_NEAR(t.boardY(), OptionBoard::kClosedY, 1e-3);
        EXPECT_FALSE(Bland::instance->enabled()) << "blur off once closed";
        EXPECT_EQ(Bland::iteration, 0);
    }
}

TEST(OptionBoard, BackKeyOpensTheBoardInALevel) {
    Board t(false);
    GameScene::instance->Clicky();
    EXPECT_EQ(t.status(), Status::OptionBoard);
    t.g.Seconds(0.6f);
    GameScene::instance->Clicky();
    EXPECT_EQ(t.status(), Status::Game);
}

TEST(OptionBoard, RateUsIsHiddenWithTheDefaultRemoteConfig) {
    Board t(true);
    t.b->OpenBoard();
    EXPECT_FALSE(t.b->RateUsButton->activeSelf());
}

TEST(OptionBoard, EveryPressIsIgnoredWhileLocked) {
    Board t(true);
    const int option = t.db().clickOption, fb = t.db().clickFB, rate = t.db().clickRateUs;
    const float sfx = t.audio().m_sfxVolume, bgm = t.audio().m_bgmVolume;
    GameScene::changing = true;
    for (auto op : {&OptionBoard::OpenBoard, &OptionBoard::CloseBoard, &OptionBoard::OpenCredit, &OptionBoard::CloseCredit,
                    &OptionBoard::Mute, &OptionBoard::UnMute, &OptionBoard::MusicMute, &OptionBoard::MusicUnMute,
                    &OptionBoard::FB, &OptionBoard::RateUs})
        (t.b->*op)();
    t.g.Seconds(0.6f);
    EXPECT_EQ(t.status(), Status::Map);
    EXPECT_EQ(t.db().clickOption, option);
    EXPECT_EQ(t.db().clickFB, fb);
    EXPECT_EQ(t.db().clickRateUs, rate);
    EXPECT_FLOAT_EQ(t.audio().m_sfxVolume, sfx);
    EXPECT_FLOAT_EQ(t.audio().m_bgmVolume, bgm);
    EXPECT_FALSE(t.b->TheBoard->activeSelf());
    EXPECT_FALSE(t.b->CreditsPanel->activeSelf());
    GameScene::changing = false;
}

TEST(OptionBoard, MutesSwapTheirFacesAndVolumes) {
    Board t(true);
    t.b->Mute();
    EXPECT_FLOAT_EQ(t.audio().m_sfxVolume, 0);
    EXPECT_FALSE(t.b->MuteButton[0]->activeSelf());
    EXPECT_TRUE(t.b->MuteButton[1]->activeSelf());
    t.b->UnMute();
    EXPECT_FLOAT_EQ(t.audio().m_sfxVolume, 1);
    EXPECT_TRUE(t.b->MuteButton[0]->activeSelf());
    EXPECT_FALSE(t.b->MuteButton[1]->activeSelf());
    t.b->MusicMute();
    EXPECT_FLOAT_EQ(t.audio().m_bgmVolume, 0);
    EXPECT_FALSE(t.b->MusicMuteButton[0]->activeSelf());
    EXPECT_TRUE(t.b->MusicMuteButton[1]->activeSelf());
    t.b->MusicUnMute();
    EXPECT_FLOAT_EQ(t.audio().m_bgmVolume, 0.4f);
    EXPECT_TRUE(t.b->MusicMuteButton[0]->activeSelf());
    EXPECT_FALSE(t.b->MusicMuteButton[1]->activeSelf());
}

TEST(OptionBoard, SocialAndRatingCountTheirPresses) {
    Board t(true);
    // Not a web address: counted, logged, and no browser is started.
    eng::Settings::Current().Set(OptionBoard::kSocialUrlSetting, "file:///etc/passwd");
    const int fb = t.db().clickFB, rate = t.db().clickRateUs;
    int prompts = 0;
    OptionBoard::ShowRateUs = [&] { ++prompts; };
    t.b->FB();
    t.b->RateUs();
    t.b->RateUs();
    EXPECT_EQ(t.db().clickFB, fb + 1);
    EXPECT_EQ(t.db().clickRateUs, rate + 2);
    EXPECT_EQ(prompts, 2);
    OptionBoard::ShowRateUs = nullptr;
    eng::Settings::Current().Set(OptionBoard::kSocialUrlSetting, OptionBoard::kSocialUrlDefault);
}

TEST(OptionBoard, CreditsFromTheMapMoveTheMapInterfaceAndBack) {
    Board t(true);
    t.b->OpenBoard();
    t.g.Seconds(0.6f);
    const float rest = t.mapUi()->transform.position().y;
    t.b->OpenCredit();
    EXPECT_EQ(t.status(), Status::Credits);
    EXPECT_TRUE(GameScene::changing);
    EXPECT_TRUE(t.b->CreditsPanel->activeSelf());
    EXPECT_FLOAT_EQ(t.scroll(), 1) << "from the top";
    t.g.Seconds(0.6f);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(t.b->TheBoard->activeSelf());
    EXPECT_TRUE(t.b->OptionBlockItem->activeSelf());
    EXPECT_NEAR(t.mapUi()->transform.position().y, rest + OptionBoard::kMapUiRise, 1e-3);
    t.g.Seconds(10.f);
    EXPECT_NEAR(t.scroll(), 0.5f, 0.05f) << "half-way after 10 of 20 s";

    t.b->CloseCredit();
    const float stopped = t.scroll();
    EXPECT_EQ(t.status(), Status::OptionBoard);
    t.g.Seconds(0.35f);
    EXPECT_NEAR(t.mapUi()->transform.position().y, rest, 1e-3);
    EXPECT_TRUE(GameScene::changing) << "unlocked only when the board has arrived, not the map interface";
    t.g.Seconds(0.2f);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(t.b->CreditsPanel->activeSelf());
    EXPECT_NEAR(t.scroll(), stopped, 1e-4) << "the scroll stopped where it was";

    t.b->OpenCredit();
    EXPECT_FLOAT_EQ(t.scroll(), 1) << "the next opening starts from the top";
}

TEST(OptionBoard, CreditsFromALevelLeaveTheMapInterfaceAlone) {
    Board t(false);
    t.b->OpenBoard();
    t.g.Seconds(0.6f);
    const float rest = t.mapUi()->transform.position().y;
    t.b->OpenCredit();
    t.g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(t.mapUi()->transform.position().y, rest);
    t.b->CloseCredit();
    t.g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(t.mapUi()->transform.position().y, rest);
    EXPECT_EQ(t.status(), Status::OptionBoard);
    EXPECT_FALSE(GameScene::changing);
}
