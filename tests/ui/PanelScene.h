#pragma once
// The game booted in-process for the overlay tests: the canvas, the hub view
// and the saved game at hand, stepped on the fixed clock.
#include "core/GameScene.h"
#include "platform/scene/GameObject.h"
#include "play/PlayDb.h"
#include "support/GameHarness.h"
#include "ui/NoBlurCanvus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace paneltest {

using Status = GameScene::StayInScene;

class PanelScene : public ::testing::Test {
protected:
    void SetUp() override {
        g = std::make_unique<eng::test::GameHarness>();
        g->Frames(3);
        canvas = NoBlurCanvus::instance;
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(GameScene::instance, nullptr);
        GameScene::changing = false;
    }
    void TearDown() override { g.reset(); }

    GameDb& Db() { return PlayGameDb(); }
    Status Now() const { return GameScene::instance->SceneStatus; }
    void Seconds(float s) { g->Seconds(s); }
    /// Steps until the input lock is off, at most `limit` seconds; false when it stays on.
    bool UntilUnlocked(float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit * 60) && GameScene::changing; ++i) g->Frames(1);
        return !GameScene::changing;
    }
    eng::GameObject* Find(const std::string& path) { return g->world().Find(path); }
    /// A screenshot kept under $TAMBLO_KEEP_SHOTS when set.
    void Shot(const std::string& name) {
        auto png = g->DataDir() / name;
        ASSERT_TRUE(g->app().Screenshot(png.string()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::unique_ptr<eng::test::GameHarness> g;
    NoBlurCanvus* canvas = nullptr;
};

} // namespace paneltest
