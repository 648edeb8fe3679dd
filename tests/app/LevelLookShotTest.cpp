// Pictures of level play as a player sees it, on the screens it must read
// on: edge floors at 9:16 and 9:21, the floor-kind label, the top glass under
// the level and try lines. Kept in TAMBLO_KEEP_SHOTS when it is set.
#include "play/PlayScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
using play::test::PlayScene;

std::filesystem::path Shot(PlayScene& s, const char* name) {
    auto png = s.game.DataDir() / name;
    EXPECT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return png;
}
} // namespace

TEST(LevelLookShot, EdgeFloorsAtNineBySixteenAndTwentyOne) {
    for (auto [size, name] : {std::pair{"540x960", "edge_floor_9x16.png"}, std::pair{"540x1260", "edge_floor_9x21.png"}}) {
        SCOPED_TRACE(size);
        PlayScene s(7, {"--size", size});
        s.Enter(21); // level 22: floor 2 lacks its right side, floor 3 its left
        s.game.Seconds(0.5f);
        Shot(s, name);
    }
}

TEST(LevelLookShot, FloorKindLabel) {
    PlayScene s;
    s.Enter(3); // level 4, "Jumpy Glass"
    s.game.Seconds(0.5f);
    Shot(s, "floor_label.png");
}

TEST(LevelLookShot, TopGlass) {
    PlayScene s;
    s.Enter(1); // level 2: the top glass three floors up, under the level and try lines
    s.game.Seconds(0.5f);
    Shot(s, "top_glass.png");
}
