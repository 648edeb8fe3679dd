#pragma once
// The game booted in-process on a fresh folder and brought to the home
// screen as a player meets it, then on to the map by a tap: where a player
// enters a level from. Headless unless told otherwise.
#include "core/GameBoot.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "bot/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "platform/Random.h"
#include "platform/app/Application.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct BootedGame {
    static constexpr uint64_t kSeed = 20240601;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tamblo-bench-play";
    std::unique_ptr<eng::Application> app;

    /// Boots with `options` besides the data folder and waits for home to settle.
    bool BootToHome(std::string& error, std::vector<std::string> options = {"--headless"}) {
        std::filesystem::remove_all(dir);
        options.insert(options.end(), {"--scene", "Game", "--data-dir", dir.string()});
        auto parsed = eng::AppOptions::Parse(options, error);
        if (!parsed) return false;
        app = std::make_unique<eng::Application>(std::move(*parsed), MakeGameHooks());
        if (!app->Boot(error)) return false;
        eng::Random::Seed(kSeed);
        if (!Until([] { return Now() == GameScene::StayInScene::Home && !GameScene::changing; })) {
            error = "the home screen never settled";
            return false;
        }
        return true;
    }
    /// BootToHome(), a tap, and the map settled.
    bool Boot(std::string& error, std::vector<std::string> options = {"--headless"}) {
        if (!BootToHome(error, std::move(options))) return false;
        app->ScriptTouch(0, eng::ScriptHost::Touch::Down, {0, 0});
        app->Frame();
        app->ScriptTouch(0, eng::ScriptHost::Touch::Up, {0, 0});
        if (!Until([] { return Now() == GameScene::StayInScene::Map && GameScene::inMap && !GameScene::changing; })) {
            error = "the map never settled";
            return false;
        }
        return CreateLevel::instance != nullptr;
    }
    /// Boot() with the bot on the level flow; null (and why) when the boot failed.
    CreateLevel* BootWithBot(std::string& error, std::vector<std::string> options = {"--headless"}) {
        if (!Boot(error, std::move(options))) return nullptr;
        CreateLevel::instance->gameObject()->AddComponent<AutoPlayer>();
        return CreateLevel::instance;
    }
    /// The level with the most floors.
    static int LongestLevel() {
        Tuner::BuildLevelTable();
        int best = 0;
        for (int i = 0; i < static_cast<int>(Tuner::LevelList.size()); ++i)
            if (Tuner::LevelList[static_cast<size_t>(i)].FloorList.size() >
                Tuner::LevelList[static_cast<size_t>(best)].FloorList.size())
                best = i;
        return best;
    }
    static GameScene::StayInScene Now() {
        return GameScene::instance ? GameScene::instance->SceneStatus : GameScene::StayInScene::Null;
    }
    /// Frames until done() holds, at most 20 s of them.
    bool Until(bool (*done)()) {
        for (int i = 0; i < 1200; ++i) {
            if (done()) return true;
            app->Frame();
        }
        return done();
    }
    ~BootedGame() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};
