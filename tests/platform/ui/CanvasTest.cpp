/*
 * Checks what a canvas gives the objects under it: positions that read in world units while layout
 * keeps its own units, and a way to find the canvas they belong to.
 */
#include "platform/ui/Canvas.h"

#include "platform/anim/Tween.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

using CanvasFixture = UiScene;

TEST_F(CanvasFixture, WorldPositionsOfUiReadInWorldUnits) {
    Load(R"({"objects": [{"name": "C", "pos": [3, 4], "scale": 2, "components": [{"type": "Canvas"}], "children": [
        {"name": "Board", "pos": [0, 1436], "rect": {"size": [800, 600]}}]}]})");
    GameObject* board = Obj("/C/Board");
    // The canvas's own position and scale don't enter: 1436 layout units read as 14.36, and MoveY
    // turns 8.26 back into 826.
    EXPECT_NEAR(board->transform.position().y, 14.36f, 1e-4);
    Tween::MoveY(board, 8.26f, {.duration = 0});
    EXPECT_NEAR(board->transform.localPosition.y, 826, 1e-2);
}

TEST_F(CanvasFixture, FindsItsCanvasAndListsActiveOnes) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Canvas", "space": "camera", "sortOrder": 3}], "children": [{"name": "X"}]},
        {"name": "Off", "active": false, "components": [{"type": "Canvas"}]},
        {"name": "Holder", "children": [{"name": "B", "components": [{"type": "Canvas"}]}]}]})");
    Canvas* a = Obj("/A")->GetComponent<Canvas>();
    EXPECT_EQ(Canvas::Of(Obj("/A/X")), a);
    EXPECT_EQ(a->space, CanvasSpace::Camera);
    EXPECT_EQ(a->sortOrder, 3);
    // Off is inactive and left out; B is found though nested under Holder.
    auto all = Canvas::AllIn(w);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1]->gameObject()->name, "B");
}
