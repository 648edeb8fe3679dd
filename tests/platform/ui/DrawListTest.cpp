/*
 * Builds canvases and world sprites from JSON and checks the flat list that DrawList makes of
 * them: the order of its items, what is left out, and their colours, corners and clips in pixels.
 * Items of the camera layer come first and those of overlay canvases after them, with
 * CameraItemCount marking the split. Layout and world coordinates grow upwards while pixels grow
 * downwards, so expected y values change sign on the way. Build lists what is to be drawn now,
 * BuildAll also what is hidden and may show later.
 */
#include "platform/ui/DrawList.h"

#include "platform/ui/Camera.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {

struct DrawFixture : UiScene {
    DrawList list;
    // Builds the list anew on each call, so it follows changes made to the world in between and
    // leaves list filled for the checks after it. The bar goes in before the first overlay item:
    // it leads the string when the camera layer is empty and is missing when there is no overlay
    // item.
    std::string Order() {
        list.Build(w);
        std::string s;
        for (size_t i = 0; i < list.Items().size(); ++i) {
            if (i == list.CameraItemCount()) s += "| ";
            const DrawItem& it = list.Items()[i];
            s += (it.kind == DrawItem::Kind::Text ? it.text.text : it.sprite) + " ";
        }
        return s;
    }
};

Json Img(const std::string& sprite, const std::string& color = "#FFFFFFFF") {
    return Json::array({{{"type", "Image"}, {"sprite", sprite}, {"color", color}}});
}
// The sprite takes the object's name, so the strings from Order() can be read as object names.
Json Sprite(const std::string& name, int order) {
    return Json{{"name", name},
                {"components", Json::array({{{"type", "SpriteRenderer"}, {"sprite", name}, {"sortingOrder", order}}})}};
}

// The corners are the image's own top left, top right, bottom right and bottom left, in that
// order. They stay with the image when it is turned or flipped, so corner 0 need not be the top
// left one on the screen.
void ExpectCorners(const DrawItem& it, std::array<Vec2, 4> want, const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(it.corners[i].x, want[i].x, 1e-3) << what << " corner " << i;
        EXPECT_NEAR(it.corners[i].y, want[i].y, 1e-3) << what << " corner " << i;
    }
}

} // namespace

TEST_F(DrawFixture, LayersAndSortingOrders) {
    Load(Doc({
        Json{{"name", "Cam"}, {"components", Json::array({{{"type", "Camera"}}})}},
        CanvasNode("Over2", "overlay", 2, {Node("o2", {0, 0}, {10, 10}, Img("o2"))}),
        Sprite("s1", 0),
        CanvasNode("Back", "camera", -5, {Node("bg", {0, 0}, {10, 10}, Img("bg"))}),
        Json{{"name", "Holder"}, {"children", {Sprite("s2", -1), Sprite("s3", 0)}}},
        CanvasNode("Hud", "camera", 0, {Node("hud", {0, 0}, {10, 10}, Img("hud"))}),
        CanvasNode("Over1", "overlay", 1, {Node("o1", {0, 0}, {10, 10}, Img("o1"))}),
    }));
    // On the camera layer canvases and sprites share one order: bg at -5, s2 at -1, then s1, s3
    // and hud, all at 0, in the order of the tree. That s2 and s3 sit under a holder makes no
    // difference. The overlay canvases follow by their own order, 1 before 2, though the file has
    // them the other way round.
    EXPECT_EQ(Order(), "bg s2 s1 s3 hud | o1 o2 ");
    EXPECT_EQ(list.CameraItemCount(), 5u);
    EXPECT_EQ(list.Items()[0].layer, DrawLayer::Camera);
    EXPECT_EQ(list.Items()[6].layer, DrawLayer::Overlay);

    // Without a camera the world sprites have nothing to be seen through.
    Obj("/Cam")->SetActive(false);
    EXPECT_EQ(Order(), "bg hud | o1 o2 ");
}

TEST_F(DrawFixture, HierarchyOrderAndWhatIsLeftOut) {
    Json texts = Json::array({{{"type", "Text"}, {"text", "label"}}});
    Json emptyText = Json::array({{{"type", "Text"}, {"text", ""}}});
    Load(Doc({CanvasNode("C", "overlay", 0, {
        Node("a", {0, 0}, {10, 10}, Img("a"), {Node("a1", {0, 0}, {10, 10}, Img("a1")), Node("t", {0, 0}, {10, 10}, texts)}),
        Node("b", {0, 0}, {10, 10}, Img("b")),
        With(Node("off", {0, 0}, {10, 10}, Img("off"), {Node("offChild", {0, 0}, {10, 10}, Img("offChild"))}), "active", false),
        Node("disabled", {0, 0}, {10, 10}, Json::array({{{"type", "Image"}, {"sprite", "disabled"}, {"enabled", false}}}),
             {Node("underDisabled", {0, 0}, {10, 10}, Img("underDisabled"))}),
        Node("clear", {0, 0}, {10, 10}, Img("clear", "#FFFFFF00")),
        Node("empty", {0, 0}, {10, 10}, emptyText),
        Node("faded", {0, 0}, {10, 10}, Json::array({{{"type", "CanvasGroup"}, {"alpha", 0}}}), {Node("inFaded", {0, 0}, {10, 10}, Img("inFaded"))}),
    })}));
    // A parent comes before its children and siblings keep their order: a, a1, label, b. An
    // inactive object and a group with alpha 0 take their whole subtree out, while a disabled
    // image takes out only itself, so underDisabled stays. A fully clear image and an empty text
    // are not listed either.
    EXPECT_EQ(Order(), "| a a1 label b underDisabled ");
}

// What may show next is listed too: hidden, disabled and faded images, opaque,
// and one about to pop in from a zero scale at its rest size.
TEST_F(DrawFixture, BuildAllListsWhatIsHiddenNowAtItsRestSize) {
    Load(Doc({CanvasNode("C", "overlay", 0, {
        Node("shown", {0, 0}, {10, 10}, Img("shown")),
        With(Node("off", {0, 0}, {10, 10}, Img("off"), {Node("offChild", {0, 0}, {10, 10}, Img("offChild"))}), "active", false),
        Node("disabled", {0, 0}, {10, 10}, Json::array({{{"type", "Image"}, {"sprite", "disabled"}, {"enabled", false}}})),
        Node("clear", {0, 0}, {10, 10}, Img("clear", "#FFFFFF00")),
        Node("faded", {0, 0}, {10, 10}, Json::array({{{"type", "CanvasGroup"}, {"alpha", 0}}}), {Node("inFaded", {0, 0}, {10, 10}, Img("inFaded"))}),
        Node("popIn", {0, 0}, {10, 10}, Img("popIn")),
    })}));
    Obj("/C/popIn")->transform.localScale = {0, 0, 1};
    EXPECT_EQ(Order(), "| shown popIn "); // listed at no size
    list.BuildAll(w);
    std::string all;
    for (const DrawItem& it : list.Items()) all += it.sprite + " ";
    EXPECT_EQ(all, "shown off offChild disabled clear inFaded popIn ");
    // The listed images all have the same place and size, so the corners of the first one serve
    // for the rest. popIn would fail here if its scale of zero were applied, and clear and inFaded
    // would fail the alpha check if their own or their group's alpha were.
    const DrawItem& shown = list.Items().front();
    for (const DrawItem& it : list.Items()) {
        EXPECT_EQ(it.color.a, 1) << it.sprite;
        ExpectCorners(it, shown.corners, it.sprite.c_str());
    }
}

TEST_F(DrawFixture, AlphasMultiplyDownTheTree) {
    Load(Doc({CanvasNode("C", "overlay", 0, {
        Node("g1", {0, 0}, {10, 10}, Json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}}), {
            Node("g2", {0, 0}, {10, 10}, Json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}}), {
                Node("img", {0, 0}, {10, 10}, Json::array({{{"type", "Image"}, {"color", "#FF0000CC"}},
                                                            {{"type", "Shadow"}, {"effectColor", "#00000080"}}})),
                Node("txt", {0, 0}, {10, 10}, Json::array({{{"type", "Text"}, {"text", "x"}, {"color", "#FFFFFF80"}}}))})})})}));
    list.Build(w);
    // The shadow is an item of its own and stands before its image, so the image is drawn over it.
    ASSERT_EQ(list.Items().size(), 3u);
    const DrawItem& shadow = list.Items()[0];
    const DrawItem& img = list.Items()[1];
    const DrawItem& txt = list.Items()[2];
    // CC is 204 / 255 = 0.8 and the two groups give 0.5 * 0.5 = 0.25, so the image ends at 0.2.
    // The shadow multiplies its own 128 / 255 by that result, about 0.1, and so fades with its
    // image. The text has just its own alpha and the groups', about 0.125.
    EXPECT_NEAR(img.color.a, 0.8f * 0.25f, 1e-3);
    EXPECT_NEAR(img.color.r, 1, 1e-6);
    EXPECT_TRUE(img.sprite.empty()); // a solid rectangle
    EXPECT_NEAR(shadow.color.a, (128 / 255.f) * 0.8f * 0.25f, 1e-3);
    EXPECT_NEAR(shadow.corners[0].x - img.corners[0].x, 2, 1e-3); // 4 layout units right = 2 pixels
    EXPECT_NEAR(shadow.corners[0].y - img.corners[0].y, 2, 1e-3); // and 4 down
    EXPECT_NEAR(txt.color.a, (128 / 255.f) * 0.25f, 1e-3);
}

TEST_F(DrawFixture, CanvasCornersInPixels) {
    Load(Doc({CanvasNode("C", "overlay", 0, {
        Node("flat", {100, 0}, {200, 100}, Img("flat")),
        With(Node("turned", {0, 0}, {200, 100}, Img("turned")), "rot", 90),
        Node("filled", {0, 0}, {100, 100}, Json::array({{{"type", "Image"}, {"fillMethod", "Radial360"}, {"fillAmount", 1.5}, {"preserveAspect", true}}}))})}));
    list.Build(w);
    // For the turned image, the top left corner starts 50 pixels left of the centre and 25 above
    // it. The quarter turn takes it 25 left and 50 below, to (284 - 25, 568 + 50) = (259, 618).
    ASSERT_EQ(list.Items().size(), 3u);
    // 0.5 pixel per layout unit; the canvas centre is pixel (284, 568).
    ExpectCorners(list.Items()[0], {{{284, 543}, {384, 543}, {384, 593}, {284, 593}}}, "flat");
    // Turned a quarter counter-clockwise: the image's top edge now faces left.
    ExpectCorners(list.Items()[1], {{{259, 618}, {259, 518}, {309, 518}, {309, 618}}}, "turned");
    const DrawItem& f = list.Items()[2];
    EXPECT_EQ(f.fill, Image::FillMethod::Radial360);
    // The scene asks for 1.5; the amount is held to 1, a full circle.
    EXPECT_FLOAT_EQ(f.fillAmount, 1);
    EXPECT_TRUE(f.preserveAspect);
}

TEST_F(DrawFixture, WorldSpritesThroughTheCamera) {
    Load(Doc({Json{{"name", "Cam"}, {"pos", {0, 1}}, {"components", Json::array({{{"type", "Camera"}, {"backgroundColor", "#102030FF"}}})}},
              Json{{"name", "Ball"}, {"pos", {1, 1}},
                   {"components", Json::array({{{"type", "SpriteRenderer"}, {"sprite", "ball"}, {"size", {2, 1}}, {"color", "#FFFFFF80"}}})}},
              Json{{"name", "Flip"}, {"pos", {1, 1}},
                   {"components", Json::array({{{"type", "SpriteRenderer"}, {"sprite", "f"}, {"size", {2, 1}}, {"flipX", true}, {"flipY", true}}})}},
              Json{{"name", "Hidden"}, {"components", Json::array({{{"type", "SpriteRenderer"}, {"color", "#FFFFFF00"}}})}}}));
    list.Build(w);
    // Hidden is left out for its alpha of zero. Ball stands one unit right of the camera, so its
    // centre is at x = 284 + 50 = 334, and its size of 2 by 1 units gives 100 by 50 pixels.
    ASSERT_EQ(list.Items().size(), 2u);
    // 50 pixels per world unit; the camera's centre (0, 1) is the screen centre.
    ExpectCorners(list.Items()[0], {{{284, 543}, {384, 543}, {384, 593}, {284, 593}}}, "ball");
    EXPECT_NEAR(list.Items()[0].color.a, 128 / 255.f, 1e-4);
    // Flipping swaps the corners and leaves the covered rectangle alone: it is the ball's, but
    // corner 0 now lies at the bottom right, (384, 593).
    ExpectCorners(list.Items()[1], {{{384, 593}, {284, 593}, {284, 543}, {384, 543}}}, "flipped both ways");
    EXPECT_EQ(list.Background(), *Color::FromHex("#102030FF"));
}

TEST_F(DrawFixture, TextItemsInPixels) {
    Load(Doc({CanvasNode("C", "overlay", 0, {
        With(Node("t", {0, 0}, {400, 100}, Json::array({{{"type", "Text"}, {"text", "<b>Hi</b>"}, {"fontSize", 60},
                                                          {"alignment", "UpperLeft"}, {"shadow", true}, {"shadowOffset", {4, -4}}}})),
             "scale", 2)})}));
    list.Build(w);
    ASSERT_EQ(list.Items().size(), 1u);
    const DrawItem& it = list.Items()[0];
    ASSERT_EQ(it.kind, DrawItem::Kind::Text);
    // The tags stay in the text; the richText flag tells whoever draws it to read them as markup.
    EXPECT_EQ(it.text.text, "<b>Hi</b>");
    EXPECT_FLOAT_EQ(it.text.fontSize, 60); // 60 layout units, scale 2, half a pixel each
    EXPECT_FLOAT_EQ(it.text.tagScale, 1);
    // The box and the shadow offset go through the same 2 * 0.5 = 1 as the font size, so their
    // numbers stay as written. Only the offset's y changes sign: -4 in the scene is downwards,
    // which is 4 in pixels.
    EXPECT_EQ(it.text.box, Vec2(400, 100));
    EXPECT_EQ(it.text.alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(it.text.richText);
    EXPECT_TRUE(it.text.shadow);
    EXPECT_EQ(it.text.shadowOffset, Vec2(4, 4));
}

TEST_F(DrawFixture, ScrollViewClipsItsContent) {
    Json view = Node("View", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}, {"sprite", "view"}},
                                                              {{"type", "ScrollRect"}, {"content", "./Content"}}}),
                     {Node("Content", {0, 0}, {400, 1000}, Img("content"))});
    Load(Doc({CanvasNode("C", "overlay", 0, {view, Node("after", {0, 0}, {10, 10}, Img("after"))})}));
    list.Build(w);
    ASSERT_EQ(list.Items().size(), 3u);
    // The view's own image is clipped as well as its content. 400 layout units are 200 pixels
    // around the centre (284, 568), so the clip begins at 284 - 100 = 184 and 568 - 100 = 468. The
    // content's height of 1000 does not enlarge it.
    for (int i = 0; i < 2; ++i) {
        const DrawItem& it = list.Items()[i];
        EXPECT_TRUE(it.clipped) << it.sprite;
        EXPECT_FLOAT_EQ(it.clip.x, 184);
        EXPECT_FLOAT_EQ(it.clip.y, 468);
        EXPECT_FLOAT_EQ(it.clip.w, 200);
        EXPECT_FLOAT_EQ(it.clip.h, 200);
    }
    // This image is a sibling of the view and not below it, so the clip must end with the view's
    // subtree.
    EXPECT_FALSE(list.Items()[2].clipped);
}
