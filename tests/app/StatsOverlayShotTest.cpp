#include "Technologies/TechMgr.h"
#include "Technologies/TzStats/TzStats.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The developer overlay drawn over the running game, CJK labels included.
TEST(StatsOverlayShot, DrawsItsLinesTopLeft) {
    eng::test::GameHarness g;
    g.Frames(2);
    TzStats* stats = TechMgr::Stats();
    ASSERT_NE(stats, nullptr);
    stats->ShowFPS();
    stats->ShowMemory();
    stats->ChangeColor(); // white on the dark bar
    g.Frames(30);
    auto png = g.DataDir() / "overlay.png";
    ASSERT_TRUE(g.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS")) std::filesystem::copy_file(png, std::string(keep) + "/overlay.png", std::filesystem::copy_options::overwrite_existing);
}
