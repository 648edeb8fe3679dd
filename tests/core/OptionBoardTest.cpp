#include "core/OptionBoard.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "play/Bland.h"
#include "ui/NoBlurCanvus.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using Status = GameScene::StayInScene;

namespace {
const std::string kMapUi = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/";

// A player's press at an object's place on screen; fails when it is covered.
void TapOn(eng::test::GameHarness& g, const std::string& path) {
    eng::GameObject* o = g.world().Find(path);
    ASSERT_NE(o, nullptr) << path;
    eng::Vec2 at;
    std::string why;
    ASSERT_TRUE(eng::EventSystem::Current()->AimAt(*o, at, why)) << path << ": " << why;
    g.Tap(at);
}
void Back(eng::test::GameHarness& g) {
    g.app().ScriptBack();
    g.Frames(1);
}
// Past a transition: the board's slides take 0.5 s, and in a level the
// ball's landing may clear the lock before they end.
void Settle(eng::test::GameHarness& g) {
    g.Seconds(0.8f);
    for (int i = 0; i < 600 && GameScene::changing; ++i) g.Frames(1);
    g.Seconds(0.2f);
}
bool ArrowShown() {
    for (auto& a : NoBlurCanvus::instance->LeftRightButton)
        if (a && a->activeSelf()) return true;
    return false;
}

// A data folder holding the saved game of a player who has unlocked up to `unlocked` (none at 0).
const std::filesystem::path& WithSave(const eng::test::TempDir& data, int unlocked) {
    if (unlocked > 0) eng::test::PlaceSavedGame(data.Path(), eng::test::PlayedUpTo(unlocked));
    return data.Path();
}

// The booted game with its options board, reached as a player reaches it: off
// the home screen by its tap text (home holds a blur of its own), and into the
// first level by its button on the map.
struct Board {
    eng::test::TempDir data;
    eng::test::GameHarness g;
    OptionBoard* b = nullptr;
    bool onMap;

    explicit Board(bool onMap_, int unlocked = 0) : g(WithSave(data, unlocked)), onMap(onMap_) {
        g.Seconds(1.2f);
        b = OptionBoard::instance;
        if (!b) throw std::runtime_error("no options board in the game scene");
        if (!g.Press("/NoBlurCanvus/Home/TapToStart")) throw std::runtime_error("home's tap text out of reach");
        Settle(g);
        if (!onMap) {
            if (!g.Press(kMapUi + "Maps/Map0/ButtonGroup/Level0")) throw std::runtime_error("level 1 out of reach");
            Settle(g);
            // The ball's landing in its first glass releases the input lock;
            // let it land before the board is opened.
            g.Seconds(2);
        }
        if (status() != (onMap ? Status::Map : Status::Game)) throw std::runtime_error("not on the map or in a level");
    }
    ::GameDb& db() { return TechMgr::Datastore()->GameDb(); }
    Audios& audio() { return *Singleton<GameMgr>::Existing()->Audios; }
    Status status() { return GameScene::instance->SceneStatus; }
    float boardY() { return b->TheBoard->transform.position().y; }
    eng::GameObject* mapUi() { return GameScene::instance->MapUIGroup.Get(); }
    float scroll() { return b->CreditsPanel->GetComponent<eng::ScrollRect>()->verticalNormalizedPosition(); }
    /// A press of one of the board's own buttons (`Board/Close`, `Credits`, ...).
    bool Press(const std::string& part) { return g.Press(b->gameObject()->Path() + "/" + part); }
    /// Opens the board as a player does: the map's option button, or the back key in a level.
    void Open() {
        if (onMap) g.Press(kMapUi + "OptionButton");
        else Back(g);
    }
    /// Opens it and waits until it has arrived.
    void OpenAndSettle() {
        Open();
        Settle(g);
    }
};
} // namespace

TEST(OptionBoard, OpenAndCloseFromTheMapAndFromALevel) {
    for (bool onMap : {true, false}) {
        Board t(onMap);
        const std::string where = onMap ? "map" : "level";
        const int clicks = t.db().clickOption;
        t.Open();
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

        ASSERT_TRUE(t.Press("Board/Close"));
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
    Back(t.g);
    EXPECT_EQ(t.status(), Status::OptionBoard);
    t.g.Seconds(0.6f);
    Back(t.g);
    EXPECT_EQ(t.status(), Status::Game);
}

TEST(OptionBoard, RateUsIsHiddenWithTheDefaultRemoteConfig) {
    Board t(true);
    t.Open();
    EXPECT_FALSE(t.b->RateUsButton->activeSelf());
}

TEST(OptionBoard, EveryPressIsIgnoredWhileLocked) {
    Board t(true, 3); // on the second map, the first one open to its left
    const int option = t.db().clickOption, fb = t.db().clickFB, rate = t.db().clickRateUs;
    const float sfx = t.audio().m_sfxVolume, bgm = t.audio().m_bgmVolume;
    // A map change holds the input lock for 0.3 s; the option button pressed
    // meanwhile opens nothing.
    ASSERT_TRUE(t.g.Press("/NoBlurCanvus/MapArrows/LeftButton"));
    ASSERT_TRUE(GameScene::changing);
    t.Open();
    // The board's own buttons are hidden with it, so no press reaches them:
    // their handlers' lock checks are called directly.
    ASSERT_TRUE(GameScene::changing);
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
}

TEST(OptionBoard, MutesSwapTheirFacesAndVolumes) {
    Board t(true);
    t.OpenAndSettle();
    ASSERT_TRUE(t.Press("Board/Sfx/On"));
    EXPECT_FLOAT_EQ(t.audio().m_sfxVolume, 0);
    EXPECT_FALSE(t.b->MuteButton[0]->activeSelf());
    EXPECT_TRUE(t.b->MuteButton[1]->activeSelf());
    ASSERT_TRUE(t.Press("Board/Sfx/Off"));
    EXPECT_FLOAT_EQ(t.audio().m_sfxVolume, 1);
    EXPECT_TRUE(t.b->MuteButton[0]->activeSelf());
    EXPECT_FALSE(t.b->MuteButton[1]->activeSelf());
    ASSERT_TRUE(t.Press("Board/Music/On"));
    EXPECT_FLOAT_EQ(t.audio().m_bgmVolume, 0);
    EXPECT_FALSE(t.b->MusicMuteButton[0]->activeSelf());
    EXPECT_TRUE(t.b->MusicMuteButton[1]->activeSelf());
    ASSERT_TRUE(t.Press("Board/Music/Off"));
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
    // The rating button shows only when the downloaded configuration says
    // this is no new iOS app.
    RemoteConfig config = TechMgr::Remote()->Config();
    config.IsNewIOSApp = false;
    TechMgr::Remote()->SetConfig(config);
    t.OpenAndSettle();
    ASSERT_TRUE(t.Press("Board/Social"));
    ASSERT_TRUE(t.Press("Board/RateUs"));
    ASSERT_TRUE(t.Press("Board/RateUs"));
    EXPECT_EQ(t.db().clickFB, fb + 1);
    EXPECT_EQ(t.db().clickRateUs, rate + 2);
    EXPECT_EQ(prompts, 2);
    OptionBoard::ShowRateUs = nullptr;
    eng::Settings::Current().Set(OptionBoard::kSocialUrlSetting, OptionBoard::kSocialUrlDefault);
}

TEST(OptionBoard, CreditsFromTheMapMoveTheMapInterfaceAndBack) {
    Board t(true);
    t.Open();
    t.g.Seconds(0.6f);
    const float rest = t.mapUi()->transform.position().y;
    ASSERT_TRUE(t.Press("Board/Credits"));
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

    ASSERT_TRUE(t.Press("Credits"));
    const float stopped = t.scroll();
    EXPECT_EQ(t.status(), Status::OptionBoard);
    t.g.Seconds(0.35f);
    EXPECT_NEAR(t.mapUi()->transform.position().y, rest, 1e-3);
    EXPECT_TRUE(GameScene::changing) << "unlocked only when the board has arrived, not the map interface";
    t.g.Seconds(0.2f);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(t.b->CreditsPanel->activeSelf());
    EXPECT_NEAR(t.scroll(), stopped, 1e-4) << "the scroll stopped where it was";

    ASSERT_TRUE(t.Press("Board/Credits"));
    EXPECT_FLOAT_EQ(t.scroll(), 1) << "the next opening starts from the top";
}

TEST(OptionBoard, CreditsFromALevelLeaveTheMapInterfaceAlone) {
    Board t(false);
    t.Open();
    t.g.Seconds(0.6f);
    const float rest = t.mapUi()->transform.position().y;
    ASSERT_TRUE(t.Press("Board/Credits"));
    t.g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(t.mapUi()->transform.position().y, rest);
    ASSERT_TRUE(t.Press("Credits"));
    t.g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(t.mapUi()->transform.position().y, rest);
    EXPECT_EQ(t.status(), Status::OptionBoard);
    EXPECT_FALSE(GameScene::changing);
}

// Opened where a player opens it (the home screen's and the map's buttons, the
// back key in a level), the board gives that screen back when it closes, and
// the next back key does what it does on that screen.
TEST(OptionBoard, ClosingGivesBackTheScreenItWasOpenedFrom) {
    enum class From { Home, Map, Level };
    struct Row {
        From from;
        const char* name;
        Status back;
    };
    const Row rows[] = {{From::Home, "home", Status::Home}, {From::Map, "map", Status::Map},
                        {From::Level, "level", Status::Game}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::test::GameHarness g;
        g.Seconds(1.2f);
        if (r.from != From::Home) {
            TapOn(g, "/NoBlurCanvus/Home/TapToStart");
            Settle(g);
        }
        if (r.from == From::Level) {
            TapOn(g, kMapUi + "Maps/Map0/ButtonGroup/Level0");
            Settle(g);
            ASSERT_EQ(GameScene::instance->SceneStatus, Status::Game);
            Back(g);
        } else {
            TapOn(g, r.from == From::Home ? "/NoBlurCanvus/Home/BlandButton/OptionButton" : kMapUi + "OptionButton");
        }
        Settle(g);
        ASSERT_EQ(GameScene::instance->SceneStatus, Status::OptionBoard);
        EXPECT_EQ(Bland::iteration, 3) << "the board's blur is the overlays' strength";
        EXPECT_FALSE(ArrowShown()) << "no map arrows beside the board";

        Back(g);
        Settle(g);
        EXPECT_EQ(GameScene::instance->SceneStatus, r.back);
        EXPECT_FALSE(OptionBoard::instance->TheBoard->activeSelf());
        EXPECT_EQ(ArrowShown(), r.from == From::Map) << "the arrows come back only on the map";
        EXPECT_EQ(GameScene::inMap, r.from == From::Map);
        if (r.from == From::Home) {
            EXPECT_TRUE(Bland::instance->enabled()) << "home stays blurred under its tint";
            EXPECT_EQ(Bland::iteration, 3) << "at the first home screen's own strength";
        }

        Back(g);
        Settle(g);
        switch (r.from) {
        case From::Home: EXPECT_TRUE(g.app().QuitRequested()) << "the back key on home quits"; break;
        case From::Map: EXPECT_EQ(GameScene::instance->SceneStatus, Status::Home); break;
        case From::Level: EXPECT_EQ(GameScene::instance->SceneStatus, Status::OptionBoard); break;
        }
    }
}
