#pragma once
// The game booted in-process for the overlay tests and taken, as a player
// goes, past the home screen onto the map: the canvas, the hub view and the
// saved game at hand, stepped on the fixed clock.
#include "core/GameScene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "levels/Tuner.h"
#include "bot/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "ui/MapGroup.h"
#include "support/GameHarness.h"
#include "support/LevelEntry.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"
#include "ui/NoBlurCanvus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace paneltest {

using Status = GameScene::StayInScene;

class PanelScene : public ::testing::Test {
protected:
    void SetUp() override {
        g = std::make_unique<eng::test::GameHarness>();
        PastIntro();
        LeaveHome();
    }
    /// Boots again, on `save` placed in a fresh data folder before the boot
    /// (none: a first launch), and waits out home's intro; the game is still
    /// on the home screen.
    void BootOn(const GameDb* save) {
        bot = nullptr;
        g.reset();
        data = std::make_unique<eng::test::TempDir>();
        if (save) eng::test::PlaceSavedGame(data->Path(), *save);
        g = std::make_unique<eng::test::GameHarness>(data->Path());
        PastIntro();
    }
    void BootOn(const GameDb& save) { BootOn(&save); }
    /// The home screen's intro holds the input lock for about 0.7 s.
    void PastIntro() {
        g->Seconds(1.2f);
        canvas = NoBlurCanvus::instance;
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(GameScene::instance, nullptr);
        ASSERT_FALSE(GameScene::changing);
    }
    /// The overlays open over the map: a press on home's tap text, then until the map has settled.
    void LeaveHome() { eng::test::LeaveHome(*g); }
    void TearDown() override { g.reset(); }

    GameDb& Db() { return PlayGameDb(); }
    Status Now() const { return GameScene::instance->SceneStatus; }
    void Seconds(float s) { g->Seconds(s); }
    /// Steps until the input lock is off, at most `limit` seconds; false when it stays on.
    bool UntilUnlocked(float limit = 5) { return eng::test::UntilUnlocked(*g, limit); }
    eng::GameObject* Find(const std::string& path) { return g->world().Find(path); }

    /// On the map: the arrows to the level's map, then a press on its button.
    void PressLevel(int level) { eng::test::PressLevel(*g, level); }
    /// In the level just entered, the bot shoots (by taps) until `done`, and
    /// is taken off then, before it could close a panel; false when `done`
    /// did not come within `limit` seconds of play.
    bool PlayUntil(const std::function<bool()>& done, float limit = 600) {
        for (int i = 0; i < 600 && (Now() != Status::Game || GameScene::changing); ++i) g->Frames(1);
        if (Now() != Status::Game) return false;
        if (!bot) { // where --autoplay puts it
            eng::GameObject* o = g->world().CreateObject("AutoPlayer");
            o->SetPersistent(true);
            bot = o->AddComponent<AutoPlayer>();
        }
        bot->SetEnabled(true);
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) g->Frames(1);
        bot->SetEnabled(false);
        return done();
    }
    /// Plays until the level is won or a panel opens.
    bool PlayToTheEnd(float limit = 600) {
        const int wins = CreateLevel::instance->wins;
        return PlayUntil([wins, this] { return CreateLevel::instance->wins != wins || Now() == Status::JohnOrFB; },
                         limit);
    }
    /// Steps until a panel is open, at most `limit` seconds.
    bool UntilPanel(float limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 60) && Now() != Status::JohnOrFB; ++i) g->Frames(1);
        return Now() == Status::JohnOrFB;
    }
    /// A player's press on the open panel's close button.
    bool ClosePanel() {
        const int t = canvas->nowJohnType;
        eng::GameObject* b = t <= 1 ? canvas->JohnBoard->Find("OkButton")
                             : t == 2 ? canvas->CloseJohnButton.Get()
                                      : canvas->FBCloseButton.Get();
        return b && g->Press(b->Path());
    }
    /// A screenshot kept under $TAMBLO_KEEP_SHOTS when set.
    void Shot(const std::string& name) {
        auto png = g->DataDir() / name;
        ASSERT_TRUE(g->app().Screenshot(png.string()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::unique_ptr<eng::test::TempDir> data;
    AutoPlayer* bot = nullptr; ///< made on the first play of a boot
    std::unique_ptr<eng::test::GameHarness> g;
    NoBlurCanvus* canvas = nullptr;
};

} // namespace paneltest
