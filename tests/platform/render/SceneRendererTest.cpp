#include "platform/render/SceneRenderer.h"

#include "platform/LazyLibrary.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestScene.h"

#include <algorithm>
#include <array>
#include <functional>

using namespace eng;
using namespace uitest;

namespace {

struct RendererScene : UiScene {
    std::unique_ptr<RenderDevice> device = test::Headless(568, 1136);
    std::unique_ptr<SceneRenderer> renderer = std::make_unique<SceneRenderer>(*device);

    Color Centre() { return device->ReadPixels().At(284, 568); }
};

} // namespace

// A frame that would show what the screen already shows is not drawn again,
// and the screen keeps the last picture; anything that changes a pixel, or
// an invalidation, draws it.
TEST_F(RendererScene, DrawIfChangedRedrawsOnlyWhatWouldShowDifferently) {
    Load(Doc({
        Json{{"name", "Cam"}, {"components", Json::array({{{"type", "Camera"}}})}},
        CanvasNode("Over", "overlay", 0, {Node("box", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}}}))}),
    }));
    Image* box = Obj("/Over/box")->GetComponent<Image>();
    Camera* cam = Obj("/Cam")->GetComponent<Camera>();
    ASSERT_TRUE(box && cam);
    box->color = {1, 0, 0, 1};
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    uint64_t postKey = 7;
    auto decline = [](RenderDevice&, RenderTarget&) { return false; };

    struct Row {
        const char* what;
        std::function<void()> change;
        bool drawn;
        Color centre;
    };
    const Row rows[] = {
        {"the first frame", [] {}, true, red},
        {"nothing changed", [] {}, false, red},
        {"a colour", [&] { box->color = blue; }, true, blue},
        {"the same colour again", [&] { box->color = blue; }, false, blue},
        {"a move off the centre", [&] { Obj("/Over/box")->transform.localPosition.x = 600; }, true, Color::Black()},
        {"the camera's background", [&] { cam->backgroundColor = grey; }, true, grey},
        {"an invalidation", [&] { renderer->Invalidate(); }, true, grey},
        {"a post-process set", [&] { renderer->SetPostProcess(decline, [&] { return postKey; }); }, true, grey},
        {"its key unchanged", [] {}, false, grey},
        {"its key changed", [&] { postKey = 8; }, true, grey},
        {"a post-process without a key", [&] { renderer->SetPostProcess(decline); }, true, grey},
        {"... which may change any frame", [] {}, true, grey},
        {"the post-process off", [&] { renderer->SetPostProcess({}); }, true, grey},
        {"still again", [] {}, false, grey},
    };
    for (const Row& row : rows) {
        row.change();
        const uint64_t before = renderer->FramesDrawn();
        EXPECT_EQ(renderer->DrawIfChanged(w), row.drawn) << row.what;
        EXPECT_EQ(renderer->FramesDrawn() - before, row.drawn ? 1u : 0u) << row.what;
        EXPECT_TRUE(test::Near(Centre(), row.centre)) << row.what;
    }
}

// A sprite that an opaque solid rectangle drawn after it covers wholly is
// not drawn at all (it is never even rasterised); anything that might show
// is drawn.
TEST_F(RendererScene, SpritesWhollyUnderAnOpaqueSolidAreNotDrawn) {
    struct Row {
        const char* what;
        Vec2 underPos;
        bool coverFirst;
        Vec2 coverSize;
        float coverAlpha;
        float coverTurn;
        bool drawn;
    };
    const Vec2 whole{1200, 2400};
    const Row rows[] = {
        {"under a full-screen cover", {0, 0}, false, whole, 1, 0, false},
        {"off screen", {5000, 0}, true, whole, 1, 0, false},
        {"the cover drawn first", {0, 0}, true, whole, 1, 0, true},
        {"a cover that lets a little through", {0, 0}, false, whole, 0.97f, 0, true},
        {"a cover too small", {0, 0}, false, {300, 300}, 1, 0, true},
        {"poking out of the cover", {500, 0}, false, {1000, 1000}, 1, 0, true},
        {"a turned cover", {0, 0}, false, whole, 1, 10, true},
    };
    for (const Row& row : rows) {
        w.Clear();
        Json under = Node("under", row.underPos, {400, 400}, Json::array({{{"type", "Image"}, {"sprite", "ui/glow"}}}));
        Json cover = Node("cover", {0, 0}, row.coverSize,
                          Json::array({{{"type", "Image"}, {"color", row.coverAlpha < 1 ? "#FF0000F7" : "#FF0000FF"}}}));
        Load(Doc({CanvasNode("Over", "overlay", 0, row.coverFirst ? Json::array({cover, under}) : Json::array({under, cover}))}));
        Obj("/Over/cover")->transform.localRotation = row.coverTurn;
        renderer->Sprites().Clear();
        renderer->Draw(w);
        EXPECT_EQ(renderer->Sprites().RasterCount() > 0, row.drawn) << row.what;
    }
}

// Without SDL_image the sprites are not drawn at all (no stretched magenta
// box), while plain rectangles still are; a sprite over a rectangle does not
// hide it either.
TEST_F(RendererScene, WithoutTheImageLibrarySpritesAreNotDrawn) {
    LazyLibrary<ImageLibrary> missing({"libtamblo-no-image.so.0"}, "sprites and downloaded pictures are not drawn");
    ImageLibrary::StandIn(&missing);
    struct Back {
        ~Back() { ImageLibrary::StandIn(nullptr); }
    } back;
    Load(Doc({CanvasNode("Over", "overlay", 0,
                         {Node("box", {-200, 0}, {200, 200}, Json::array({{{"type", "Image"}, {"color", "#00FF00FF"}}})),
                          Node("sprite", {0, 0}, {1200, 2400},
                               Json::array({{{"type", "Image"}, {"sprite", "ui/glow"}, {"color", "#FFFFFFFF"}}}))})}));
    renderer->Draw(w);
    ImageLibrary::StandIn(nullptr);
    const PixelImage shot = device->ReadPixels();
    int magenta = 0, green = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const Color c = shot.At(x, y);
            magenta += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
            green += c.g > 0.9f && c.r < 0.1f && c.b < 0.1f;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(green, 0) << "the rectangle under the sprite";
    EXPECT_EQ(renderer->Sprites().RasterCount(), 0u);
}

// A frame shown to a player does not stall on a large sprite: the first
// draws a stand-in without making the raster (a cover is no reason to make
// one either), frames go on drawing until it is in, and then the picture is
// the exact one.
TEST_F(RendererScene, AFrameThatMustNotStallDrawsAStandInUntilTheRasterIsIn) {
    Load(Doc({CanvasNode("Over", "overlay", 0, {
        Node("under", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}, {"color", "#00FF00FF"}}})),
        Node("big", {0, 0}, {1100, 2200}, Json::array({{{"type", "Image"}, {"sprite", "ui/glow"}}})),
    })}));
    SceneRenderer exact(*device);
    exact.Draw(w);
    const PixelImage want = device->ReadPixels();

    // No workers: what is queued waits for FinishPrefetch, as a busy worker would.
    renderer = std::make_unique<SceneRenderer>(*device, SpriteCacheDef{.workers = 0});
    renderer->SetNoStall(true);
    EXPECT_TRUE(renderer->DrawIfChanged(w));
    const DrawItem& big = renderer->LastList().Items().back();
    const float bw = (big.corners[1] - big.corners[0]).Length(), bh = (big.corners[3] - big.corners[0]).Length();
    EXPECT_FALSE(renderer->Sprites().Ready("ui/glow", bw, bh)) << "made on a worker, not in the frame";
    EXPECT_GT(renderer->Sprites().RasterCount(), 0u) << "a coarse stand-in";
    EXPECT_FALSE(device->ReadPixels().Bytes() == want.Bytes());
    EXPECT_TRUE(renderer->DrawIfChanged(w)) << "a stand-in on screen is drawn again";
    renderer->Sprites().FinishPrefetch();
    EXPECT_TRUE(renderer->DrawIfChanged(w));
    EXPECT_TRUE(device->ReadPixels().Bytes() == want.Bytes());
    EXPECT_FALSE(renderer->DrawIfChanged(w)) << "the exact picture stays";
}

// A text popping in is drawn, in frames that must not stall, as a picture of
// it at rest scaled down: where the exact drawing puts its ink, give or take
// a pixel or two of softer edges; at rest it is the exact drawing again.
TEST_F(RendererScene, AScaledTextInAFrameThatMustNotStallLandsWhereTheExactOneDoes) {
    Load(Doc({CanvasNode("Over", "overlay", 0, {
        Node("label", {0, 100}, {800, 200}, Json::array({{{"type", "Text"}, {"text", "Hello rookie"}, {"fontSize", 80},
                                                            {"color", "#FFFFFFFF"}}})),
    })}));
    auto ink = [&] {
        const PixelImage image = device->ReadPixels();
        int x0 = image.Width(), y0 = image.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.At(x, y).r > 0.5f) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    SceneRenderer exact(*device);
    for (float scale : {0.5f, 0.8f, 1.f}) {
        Obj("/Over/label")->transform.localScale = {scale, scale, 1};
        exact.Draw(w);
        const auto want = ink();
        const PixelImage wantPixels = device->ReadPixels();
        renderer->SetNoStall(true);
        renderer->Draw(w);
        const auto got = ink();
        ASSERT_GE(got[2], got[0]) << scale << ": nothing drawn";
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], 2) << scale << " edge " << i;
        const bool same = device->ReadPixels().Bytes() == wantPixels.Bytes();
        EXPECT_EQ(same, scale == 1) << scale << ": a picture while scaled, the layout itself at rest";
    }
}
