#pragma once
// The booted game on its home screen, booted on a saved game with the asked
// progress, with helpers to leave home, act as a player and step the fixed clock.
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"
#include "ui/LevelMenu.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ui::test {

inline const std::string kMaps = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/";

class MapScreen {
public:
    /// Boots on the saved game of a player who has unlocked up to `unlocked`
    /// (none at 0: a first launch); the intro has not run yet.
    explicit MapScreen(int unlocked = 0, std::vector<std::string> args = {}) {
        if (unlocked > 0) eng::test::PlaceSavedGame(data.Path(), eng::test::PlayedUpTo(unlocked));
        game = std::make_unique<eng::test::GameHarness>(data.Path(), std::move(args));
    }
    eng::test::GameHarness& g() { return *game; }
    GameDb& db() { return PlayGameDb(); }
    NoBlurCanvus& canvas() { return *NoBlurCanvus::instance; }
    LevelMenu& menu() { return *LevelMenu::instance; }
    eng::GameObject* Find(const std::string& path) { return game->world().Find(path); }
    MapGroup* Group(int m) { return Find(kMaps + "Map" + std::to_string(m))->GetComponent<MapGroup>(); }
    eng::GameObject* Button(int m, int i) { return Group(m)->Buttons[static_cast<size_t>(i)].Get(); }
    GameScene::StayInScene Status() { return GameScene::instance->SceneStatus; }

    /// Through the intro (about 0.7 s) onto a settled home screen.
    void PastIntro() { game->Seconds(1.2f); }
    /// Home, then a press on the tap text, then until the map has settled.
    void OnMap() {
        PastIntro();
        game->Press("/NoBlurCanvus/Home/TapToStart");
        Settle();
    }
    /// Until no transition holds the input lock (and a little more).
    void Settle() {
        for (int i = 0; i < 300 && GameScene::changing; ++i) game->Frames(1);
        game->Seconds(0.5f);
    }
    /// A finger event at a screen point in pixels, delivered with the next frame.
    void Touch(int finger, eng::ScriptHost::Touch phase, eng::Vec2 pixel) {
        game->app().ScriptTouch(finger, phase, eng::Screen::PixelToCanvas(pixel));
    }
    eng::Vec2 Middle() { return {eng::Screen::Width() / 2.f, eng::Screen::Height() / 2.f}; }
    /// A one-finger drag across the screen, in pixels; `dx` < 0 moves left.
    void Swipe(float dx) {
        eng::Vec2 a = Middle();
        Touch(0, eng::ScriptHost::Touch::Down, a);
        game->Frames(1);
        Touch(0, eng::ScriptHost::Touch::Move, {a.x + dx / 2, a.y});
        game->Frames(1);
        Touch(0, eng::ScriptHost::Touch::Up, {a.x + dx, a.y});
        game->Frames(1);
    }
    /// A player's tap at the object's place on screen; fails when something covers it.
    void TapOn(eng::GameObject* o) {
        ASSERT_NE(o, nullptr);
        eng::Vec2 at;
        std::string why;
        ASSERT_TRUE(eng::EventSystem::Current()->AimAt(*o, at, why)) << o->Path() << ": " << why;
        game->Tap(at);
    }
    void Back() {
        game->app().ScriptBack();
        game->Frames(1);
    }

    /// A press of a map arrow: 0 the left one (down a map), 1 the right one.
    void Arrow(int side) { game->Press(side == 0 ? "/NoBlurCanvus/MapArrows/LeftButton" : "/NoBlurCanvus/MapArrows/RightButton"); }

private:
    eng::test::TempDir data;
    std::unique_ptr<eng::test::GameHarness> game;
};

} // namespace ui::test
