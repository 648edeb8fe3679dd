/*
 * Checks the statistics overlay: when it is switched on, what its text says about frame rate and
 * memory, and its text colour. The fixture starts the host on a screen of fixed size and keeps the
 * stats object and its overlay. Tests flip the stats object's switches, step the world with chosen
 * frame times and read the overlay's text back. The memory figures are static and read from a file
 * whose path a test can replace, so the teardown restores them.
 */
#include "Technologies/TzStats/TzStatsOnGUI.h"

#include "Technologies/TzStats/TzStats.h"
#include "platform/ui/Screen.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class StatsOverlayTest : public testsupport::TechFixture {
protected:
    void SetUp() override {
        // Set before the host starts, because the expected font size of 27 pixels follows from
        // this width.
        eng::Screen::Set(1080, 2340);
        TechFixture::SetUp();
        StartHost();
        stats = TechMgr::Stats();
        overlay = stats->Overlay();
    }
    void TearDown() override {
        TzStatsOnGUI::RamInfo::dataPath = "/proc/meminfo";
        TzStatsOnGUI::RamInfo::memtotal = TzStatsOnGUI::RamInfo::active = 0;
        TechFixture::TearDown();
    }
    // Hides the base fixture's Frames, so calls in this class must give the frame time as well as
    // the count.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) m_world->Step(dt);
    }
    std::string WriteMeminfo(const std::string& text) {
        std::string path = (m_dir / "meminfo").string();
        std::ofstream(path) << text;
        return path;
    }
    TzStats* stats = nullptr;
    TzStatsOnGUI* overlay = nullptr;
};

} // namespace

TEST_F(StatsOverlayTest, AttachedOffAndSwitchedByTheTwoButtons) {
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled());
    stats->ShowFPS();
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(overlay->fontSizePixels, 27) << "screen width 1080 / 40";
    stats->ShowMemory();
    stats->ShowFPS();
    EXPECT_TRUE(overlay->enabled()) << "memory alone keeps it on";
    EXPECT_EQ(overlay->Text().find("FPS"), std::string::npos);
    // The overlay stays enabled while either display is on; this second press turns off the last
    // one.
    stats->ShowMemory();
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(StatsOverlayTest, FrameRateIsAveragedOverAtLeastATenthOfASecond) {
    stats->ShowFPS();
    // Six frames of 1/60 s add up to the tenth of a second needed for a reading: 6 / 0.1 = 60.0.
    Frames(6, 1.f / 60);
    EXPECT_EQ(overlay->Text(), "FPS: 60.0\n");
    // One long frame fills a window by itself, 1 / 0.25 = 4.0, and the six earlier frames no
    // longer count. The whole part is padded to two digits.
    Frames(1, 0.25f);
    EXPECT_EQ(overlay->Text(), "FPS: 04.0\n");
}

TEST_F(StatsOverlayTest, MemoryLinesFromTheKernelFile) {
    // The Active(anon) line comes first to show that it is not taken for Active. Used is 1937000
    // kB, shown as 1937 MB; available is total minus active, 3874 - 1937 = 1937, not the MemFree
    // line.
    TzStatsOnGUI::RamInfo::dataPath = WriteMeminfo(
        "MemTotal:        3874000 kB\nMemFree:          100 kB\nActive(anon):      5 kB\nActive:          1937000 kB\n");
    stats->ShowMemory();
    std::string t = overlay->Text();
    EXPECT_NE(t.find("全部記憶體：3874 MB"), std::string::npos) << t;
    EXPECT_NE(t.find("已用記憶體：1937 MB"), std::string::npos);
    EXPECT_NE(t.find("可用記憶體：1937 MB"), std::string::npos);
    EXPECT_NE(t.find("記憶體使用率：50.0 %"), std::string::npos);
    EXPECT_NE(t.find("Memory Usage :"), std::string::npos);
    EXPECT_GT(TzStatsOnGUI::EngineMemUsage, 0.f);
}

TEST_F(StatsOverlayTest, AnUnreadableOrEmptyFileKeepsFiguresAndShowsNoNaN) {
    // With nothing read the total stays 0, and a plain active / total would be 0 / 0, which is
    // NaN. The usage line must show 0.0 instead.
    TzStatsOnGUI::RamInfo::dataPath = (m_dir / "missing").string();
    eng::LogCapture log;
    stats->ShowMemory();
    EXPECT_TRUE(log.Contains("cannot read"));
    std::string t = overlay->Text();
    EXPECT_NE(t.find("記憶體使用率：0.0 %"), std::string::npos) << t;
    EXPECT_EQ(t.find("nan"), std::string::npos);
    EXPECT_EQ(TzStatsOnGUI::RamInfo::GetNumber("no digits"), 0);
    // Only the first run of digits counts: 12, neither 34 nor the two joined as 1234.
    EXPECT_EQ(TzStatsOnGUI::RamInfo::GetNumber("Active:   12 kB 34"), 12);
}

TEST_F(StatsOverlayTest, ChangeColorTogglesBlackAndWhite) {
    EXPECT_EQ(overlay->textColor, eng::Color::Black());
    stats->ChangeColor();
    EXPECT_EQ(overlay->textColor, eng::Color::White());
    stats->ChangeColor();
    EXPECT_EQ(overlay->textColor, eng::Color::Black());
}
