#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {
struct ScrollFixture : UiScene {
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    void Build(float contentHeight) {
        w.Clear();
        Json c = Node("Content", {0, 0}, {400, contentHeight});
        c["rect"]["pivot"] = {0.5, 1};
        Json view = Node("View", {0, 100}, {400, 400}, Json::array({{{"type", "ScrollRect"}, {"content", "./Content"}}}), {c});
        Load(Doc({CanvasNode("C", "overlay", 0, {view})}));
        scroll = Obj("/C/View")->GetComponent<ScrollRect>();
        content = Obj("/C/View/Content");
    }
};
} // namespace

TEST_F(ScrollFixture, NormalizedPositionMapsTopToBottom) {
    Build(1000);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 600);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->transform.localPosition.y, 200); // the content's top on the view's top
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 450);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->transform.localPosition.y, 800); // its bottom on the view's bottom
}

TEST_F(ScrollFixture, OffsetsAreClamped) {
    Build(1000);
    struct Row {
        float set, want;
    };
    const Row rows[] = {{-50, 0}, {300, 300}, {600, 600}, {601, 600}, {1e6f, 600}};
    for (const auto& r : rows) {
        scroll->SetContentOffset(r.set);
        EXPECT_FLOAT_EQ(scroll->ContentOffset(), r.want) << "offset " << r.set;
    }
    scroll->SetVerticalNormalizedPosition(-3);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->SetContentOffset(100);
    scroll->Drag(-500);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
}

TEST_F(ScrollFixture, ContentThatFitsStaysAtTheTop) {
    Build(300);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 0);
    scroll->Drag(250);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollFixture, WithoutContentNothingMoves) {
    Build(1000);
    scroll->content.Reset();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 0);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
}
