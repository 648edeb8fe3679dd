/*
 * Checks how a box gets its size, position and outline from anchors, pivot and size delta. Sizes
 * come down the parent chain from the 1136 by 2272 canvas or from the fixture's 400 by 200 parent.
 * An anchored position is turned into the transform's localPosition and back, and corners and hit
 * checks take in the rotation and scale of the box and its parents.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {

struct RectFixture : UiScene {
    GameObject* canvas = nullptr;
    GameObject* parent = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        parent = w.CreateObject("Parent", canvas);
        auto* rt = parent->AddComponent<RectTransform>();
        rt->sizeDelta = {400, 200};
    }
    RectTransform* Child(const char* name, GameObject* under) {
        return w.CreateObject(name, under)->AddComponent<RectTransform>();
    }
};

void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

} // namespace

TEST_F(RectFixture, SizeFromAnchorsAndDelta) {
    struct Row {
        const char* what;
        Vec2 anchorMin, anchorMax, sizeDelta, want;
    };
    // Per axis, the size is the parent's size times the anchor span, plus the delta. Horizontal
    // stretch gives 400 * 1 + 10 = 410 by 200 * 0 + 50 = 50; half of the parent gives 400 * 0.5 =
    // 200 by 200 * 0.5 = 100.
    const Row rows[] = {
        {"fixed anchors keep the size", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 80}, {120, 80}},
        {"corner anchors keep the size", {1, 1}, {1, 1}, {120, 80}, {120, 80}},
        {"full stretch takes the parent's size", {0, 0}, {1, 1}, {0, 0}, {400, 200}},
        {"full stretch plus a negative delta insets", {0, 0}, {1, 1}, {-20, -10}, {380, 190}},
        {"horizontal stretch only", {0, 0.5f}, {1, 0.5f}, {10, 50}, {410, 50}},
        {"half of the parent", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {200, 100}},
    };
    for (const auto& r : rows) {
        RectTransform* c = Child("C", parent);
        c->SetAnchors(r.anchorMin, r.anchorMax);
        c->sizeDelta = r.sizeDelta;
        ExpectNear(c->Size(), r.want, r.what);
        w.Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(RectFixture, StretchFollowsTheCanvasDownTheChain) {
    RectTransform* a = Child("A", canvas);
    a->SetAnchors({0, 0}, {1, 1});
    a->sizeDelta = {-100, -100};
    RectTransform* b = Child("B", a->gameObject());
    b->SetAnchors({0, 0}, {0.5f, 1});
    b->sizeDelta = {0, 0};
    ExpectNear(a->Size(), {1036, 2172}, "inset from the 1136 x 2272 canvas");
    ExpectNear(b->Size(), {518, 2172}, "left half of that");
    // A plain object between boxes fills its parent.
    GameObject* plain = w.CreateObject("Plain", a->gameObject());
    RectTransform* c = Child("C", plain);
    c->SetAnchors({0, 0}, {1, 1});
    c->sizeDelta = {0, 0};
    ExpectNear(c->Size(), {1036, 2172}, "through a plain object");
}

TEST_F(RectFixture, AnchoredPositionIsMeasuredFromTheAnchorPoint) {
    RectTransform* c = Child("C", parent);
    c->SetAnchors({1, 1}, {1, 1});
    c->pivot = {1, 1};
    c->sizeDelta = {50, 50};
    // The anchors are set first because this call works out localPosition from them: (200, 100)
    // plus (-10, -10) gives (190, 90).
    c->SetAnchoredPosition({-10, -10});
    // The parent's top-right corner is (200, 100) from its centre.
    ExpectNear(c->gameObject()->transform.localPosition.xy(), {190, 90}, "top-right, inset by 10");
    ExpectNear(c->AnchoredPosition(), {-10, -10}, "read back");
    // A stretched box with the pivot at its centre sits on the parent's centre.
    RectTransform* s = Child("S", parent);
    s->SetAnchors({0, 0}, {1, 1});
    s->sizeDelta = {0, 0};
    s->SetAnchoredPosition({0, 0});
    ExpectNear(s->gameObject()->transform.localPosition.xy(), {0, 0}, "stretched");
    // The rect is measured from the pivot, here the box's centre, so its left edge is at -0.5 *
    // 400 = -200.
    LayoutRect r = s->Rect();
    EXPECT_FLOAT_EQ(r.xMin, -200);
    EXPECT_FLOAT_EQ(r.yMin, -100);
}

TEST_F(RectFixture, CornersAndContainsHonourRotationAndScale) {
    RectTransform* c = Child("C", parent);
    c->sizeDelta = {200, 50};
    c->pivot = {0, 0.5f};
    parent->transform.localPosition = {100, 100};
    // The pivot is the middle of the left edge and lies at (100, 100), so the box covers x 100 to
    // 300 and y 75 to 125. These corners start at the bottom-left, while those of draw items start
    // at the top-left.
    auto corners = c->CanvasCorners();
    ExpectNear(corners[0], {100, 75}, "bottom-left");
    ExpectNear(corners[2], {300, 125}, "top-right");

    c->gameObject()->transform.localRotation = 90; // now points up from (100, 100)
    struct Row {
        Vec2 p;
        bool inside;
    };
    // The turned box covers x 75 to 125 and y 100 to 300, so 290 is inside and 310 is past its
    // end. Doubling the parent's scale below stretches this to x 50 to 150 and y 100 to 500.
    const Row rows[] = {{{100, 290}, true}, {{110, 150}, true}, {{250, 100}, false}, {{100, 310}, false},
                        {{130, 150}, false}};
    for (const auto& r : rows)
        EXPECT_EQ(c->Contains(r.p), r.inside) << "rotated, point " << r.p.x << ", " << r.p.y;

    parent->transform.localScale = {2, 2, 1};
    EXPECT_TRUE(c->Contains({100, 480})) << "twice as long under a scaled parent";
    EXPECT_TRUE(c->Contains({140, 150})) << "and twice as wide";
    // A zero scale can't be undone to bring the point into the box's own space, so even the
    // pivot's point counts as outside.
    parent->transform.localScale = {0, 1, 1};
    EXPECT_FALSE(c->Contains({100, 100})) << "a box scaled to nothing holds no point";
}

TEST_F(RectFixture, ReadFromJson) {
    Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "pos": [5, 5], "rect": {"size": [300, 40], "anchor": [0.5, 1], "pivot": [0.5, 1], "anchored": [0, -20]}},
        {"name": "Fill", "rect": {"stretch": true, "size": [-40, -40]}}
    ]}]})");
    auto* bar = Obj("/C/Bar")->GetComponent<RectTransform>();
    ExpectNear(bar->Size(), {300, 40}, "bar size");
    // The anchored position wins over the "pos" of [5, 5]: the top edge is at 2272 / 2 = 1136,
    // less 20.
    ExpectNear(bar->gameObject()->transform.localPosition.xy(), {0, 1116}, "20 below the canvas top");
    auto* fill = Obj("/C/Fill")->GetComponent<RectTransform>();
    ExpectNear(fill->Size(), {1096, 2232}, "stretched inset");
}
