#pragma once
// The way a player goes into a level: past home's intro, a press on the tap
// text, the map's arrows to the level's map, then a press on its button.
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/PlayDb.h"
#include "platform/scene/GameObject.h"
#include "support/GameHarness.h"
#include "ui/MapGroup.h"

#include <gtest/gtest.h>

namespace eng::test {

/// Steps until no transition holds the input lock, at most `limit` seconds; false when it stays on.
inline bool UntilUnlocked(GameHarness& g, float limit = 5) {
    for (int i = 0; i < static_cast<int>(limit * 60) && GameScene::changing; ++i) g.Frames(1);
    return !GameScene::changing;
}

/// From the settled home screen: a press on the tap text, then until the map has settled.
inline void LeaveHome(GameHarness& g) {
    ASSERT_TRUE(g.Press("/NoBlurCanvus/Home/TapToStart"));
    ASSERT_TRUE(UntilUnlocked(g));
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Map);
}

/// On the map: the arrows to the level's map, then a press on its button.
/// The click lands on the press's last frame.
inline void PressLevel(GameHarness& g, int level) {
    const int map = Tuner::thisButtonGroup(level);
    GameDb& db = PlayGameDb();
    for (int i = 0; i < Tuner::MapCount && db.targetMapID != map; ++i) {
        ASSERT_TRUE(g.Press(db.targetMapID > map ? "/NoBlurCanvus/MapArrows/LeftButton"
                                                 : "/NoBlurCanvus/MapArrows/RightButton"));
        ASSERT_TRUE(UntilUnlocked(g));
    }
    ASSERT_EQ(db.targetMapID, map);
    g.Seconds(0.5f); // the map's buttons pop in
    eng::GameObject* root = GameScene::instance->maps[static_cast<size_t>(map)].Get();
    ASSERT_NE(root, nullptr);
    eng::GameObject* button =
        root->GetComponent<MapGroup>()->Buttons[static_cast<size_t>(Tuner::thisButtonNumber(level))].Get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(g.Press(button->Path()));
}

} // namespace eng::test
