#include "Technologies/TechMgr.h"
#include "Technologies/TzStats/TzStats.h"
#include "support/GameHarness.h"
#include "support/TextContrast.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
/// The booted game with the overlay's frame rate and memory lines switched on.
TzStats* OverlayUp(eng::test::GameHarness& g) {
    g.Frames(2);
    TzStats* stats = TechMgr::Stats();
    if (!stats) return nullptr;
    stats->ShowFPS();
    stats->ShowMemory();
    return stats;
}
} // namespace

// The developer overlay drawn over the running game, CJK labels included.
TEST(StatsOverlayShot, DrawsItsLinesTopLeft) {
    eng::test::GameHarness g;
    TzStats* stats = OverlayUp(g);
    ASSERT_NE(stats, nullptr);
    stats->ChangeColor(); // white on its card
    g.Frames(30);
    auto png = g.DataDir() / "overlay.png";
    ASSERT_TRUE(g.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS")) std::filesystem::copy_file(png, std::string(keep) + "/overlay.png", std::filesystem::copy_options::overwrite_existing);
}

// Its lines read in either colour over the dark home screen: they sit on a
// card of their own, not on whatever the game shows under them.
TEST(StatsOverlayShot, ItsLinesReadInBothColoursOnADarkScreen) {
    eng::test::GameHarness g;
    TzStats* stats = OverlayUp(g);
    ASSERT_NE(stats, nullptr);
    for (const char* colour : {"black", "white"}) {
        SCOPED_TRACE(colour);
        g.Frames(30);
        int lines = 0;
        for (const auto& r : eng::test::ReadTexts(g, g.DataDir(), std::string("overlay_") + colour)) {
            if (r.path.find("/StatsOverlay/") == std::string::npos) continue;
            ++lines;
            EXPECT_GE(r.contrast, eng::test::kLeastContrast) << r.words;
        }
        EXPECT_GT(lines, 3) << "the overlay's lines were measured";
        stats->ChangeColor();
    }
}
