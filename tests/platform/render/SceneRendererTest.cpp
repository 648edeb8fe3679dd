#include "platform/render/SceneRenderer.h"

#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestScene.h"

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
