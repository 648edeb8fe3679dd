// A start on a full disk: the saved game is read all the same, the game plays
// on it, the player is told once that progress cannot be saved right now,
// and the saves reach the file once there is room again. A real small memory
// file system, filled up; needs the right to mount (root), skipped elsewhere.
#include "platform/native/NativeDialog.h"
#include "platform/render/PixelImage.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class FullDiskStart : public ::testing::Test {
protected:
    void SetUp() override {
        m_mount = m_dir / "disk";
        fs::create_directory(m_mount);
        std::string cmd = "mount -t tmpfs -o size=512k tmpfs '" + m_mount.string() + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "cannot mount a small file system here";
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted) (void)std::system(("umount '" + m_mount.string() + "'").c_str());
    }
    /// Writes a filler file until the file system has no room left.
    void FillDisk() {
        std::ofstream out(m_mount / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    std::vector<std::string> DialogTitles(eng::World& world) {
        std::vector<std::string> titles;
        for (eng::NativeDialog* d : eng::NativeDialog::OpenDialogs(world))
            if (!d->Closed()) titles.push_back(d->Def().title);
        return titles;
    }

    eng::test::TempDir m_dir;
    fs::path m_mount;
    bool m_mounted = false;
};

TEST_F(FullDiskStart, TheStoredProgressPlaysAndThePlayerIsToldOnce) {
    eng::test::PlaceSavedGame(m_mount, eng::test::PlayedUpTo(89));
    FillDisk();
    {
        eng::test::GameHarness game(m_mount);
        game.Seconds(2);
        EXPECT_EQ(game.Value("records.GameDb.UnlockedLevel"), 89) << "the stored progress, not a new game";
        EXPECT_EQ(game.Value("records.GameDb.isVirginDb"), false);
        EXPECT_EQ(DialogTitles(game.world()), std::vector<std::string>{"Progress not saved"});
        // On screen: the light card over the dimmed game (the screenshot goes beside the full disk).
        const std::string png = (m_dir / "notice.png").string();
        ASSERT_TRUE(game.app().Screenshot(png));
        const eng::PixelImage shot = eng::PixelImage::LoadPng(png);
        ASSERT_FALSE(shot.Empty());
        auto luma = [&](float fx, float fy) {
            eng::Color c = shot.At(static_cast<int>(fx * shot.Width()), static_cast<int>(fy * shot.Height()));
            return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        };
        EXPECT_GT(luma(0.87f, 0.40f), 0.85f) << "the card";
        EXPECT_LT(luma(0.05f, 0.98f), 0.25f) << "the dimmed game around it";

        // A pause saves (and fails again): no second notice.
        game.app().Pause();
        game.app().Resume();
        game.Seconds(1);
        EXPECT_EQ(eng::NativeDialog::OpenDialogs(game.world()).size(), 1u);

        // Room again: the next save reaches the file.
        fs::remove(m_mount / "filler");
        game.app().Pause();
        game.app().Resume();
    }
    eng::Prefs after(eng::PrefsDef{.file = m_mount / eng::Prefs::FileName});
    EXPECT_NE(after.GetString("GameDb").find("\"UnlockedLevel\":89"), std::string::npos);
    EXPECT_TRUE(after.HasKey("TzStatsDb")) << "the run's records were saved once there was room";
}

} // namespace
