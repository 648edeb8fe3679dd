#pragma once
// Turns the frame's draw list into device calls: the camera layer (world
// sprites and camera-space canvases), optionally through a post-process on a
// render target, then the overlay layer sharp on top.
#include "platform/render/FontCache.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/DrawList.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

class GameObject;
class Text;
class World;

class SceneRenderer {
public:
    /// Reads the picture of the camera layer and draws the processed picture
    /// over the whole current target (the screen), which is not cleared
    /// first; returns false, having drawn nothing, to draw it plain.
    using PostProcess = std::function<bool(RenderDevice&, RenderTarget& picture)>;
    /// What the post-process's output depends on besides the picture (its
    /// strength); equal keys over an unchanged camera layer reuse the last
    /// output instead of drawing and processing the layer again.
    using PostKey = std::function<uint64_t()>;

    explicit SceneRenderer(RenderDevice& device, SpriteCacheDef sprites = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the world as it is now and presents it.
    void Draw(const World& world);
    /// Draw(), unless the frame would show what the screen shows already (the
    /// same draw list, background, size and post-process key); returns whether
    /// it drew. A window that was uncovered or resized needs Invalidate() first.
    bool DrawIfChanged(const World& world);
    /// The next DrawIfChanged() draws.
    void Invalidate() { m_shownValid = false; }
    /// Frames drawn to the screen since the renderer was made.
    uint64_t FramesDrawn() const { return m_framesDrawn; }
    /// Draws `root` and what is under it alone, as this frame would show
    /// them, into a `size` picture on clear pixels: their bounding box on the
    /// screen is stretched over the picture, and sprites and text are drawn
    /// at that size rather than scaled up. Empty (logged) when nothing of it
    /// is drawn or the device has no render targets.
    PixelImage RenderSubtree(const World& world, const GameObject& root, PixelSizeI size);
    /// Frames shown to a player never stall on a sprite's raster: one not
    /// made yet is drawn from a stand-in (another size of it, or a coarse
    /// raster) for the frame or two a worker takes to make it. Off, as for
    /// pictures that are kept (screenshots, tests), every frame is exact.
    void SetNoStall(bool on) { m_noStall = on; }
    /// Queues for the sprite workers what the world may show next: every
    /// image in it, hidden ones too, at the size it has now. Draw() and
    /// DrawIfChanged() of frames that do not stall do it themselves when the
    /// world gains objects.
    void Prefetch(const World& world);
    /// Set by the camera blur while an overlay asks for it; empty = none.
    /// Without a key every frame is processed afresh.
    void SetPostProcess(PostProcess p, PostKey key = {});

    SpriteCache& Sprites() { return m_sprites; }
    const RenderDevice& Device() const { return m_device; }
    FontCache& Fonts() { return m_fonts; }
    const DrawList& LastList() const { return m_list; }

    /// The renderer drawing now; null once it is gone.
    static SceneRenderer* Current();
    /// The size `text` takes laid out on this screen, layout units, wrapped
    /// at `maxWidth` (0: only at its line breaks); zero without a renderer.
    static Vec2 MeasureText(const Text& text, float maxWidth);
    /// How a text item of a draw list is laid out (pixels), as it is drawn.
    static TextLayoutDef LayoutDefOf(const DrawItem& item);

    /// A box in pixels of the current target.
    struct Box {
        float x0, y0, x1, y1;
        bool Contains(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
    };

private:
    void DrawBuiltList();
    bool DrawCameraLayerThroughPost();
    void DropPostCache();
    /// Draws items [from, to) but those FindHidden marked.
    void DrawItems(size_t from, size_t to);
    /// Marks in m_hidden the items of [from, to) that an opaque rectangle
    /// drawn after them, within the range, paints over wholly; true when one
    /// covers the whole target.
    bool FindHidden(size_t from, size_t to);
    std::optional<Box> ExactSolidCover(const DrawItem& item);
    void DrawImage(const DrawItem& item);
    /// How a sprite's raster is looked up: made now if need be, drawn from a
    /// stand-in rather than stalling, or only when held already.
    enum class Raster { Make, Soon, Held };
    /// The quad DrawImage draws for an image item; `texture` holds its sprite
    /// (null when Raster::Held finds none); `exact` false for a stand-in.
    QuadDef QuadOf(const DrawItem& item, TexturePtr& texture, Raster raster, bool* exact = nullptr);
    void PrefetchIfGrown(const World& world);
    void PrefetchSome();
    /// What an opaque sprite item surely paints over, when the device knows.
    std::optional<Box> SpriteCover(const DrawItem& item);
    void DrawTextItem(const DrawItem& item);
    /// A text scaled away from its rest size (a pop-in) drawn as a picture
    /// of it at rest, laid out once; false when it cannot be.
    bool DrawTextPicture(const DrawItem& item);
    void DropTextPictures(bool all);
    const TextLayout& Layout(const DrawItem& item, const TextLayoutDef& def);

    RenderDevice& m_device;
    SpriteCache m_sprites;
    FontCache m_fonts;
    DrawList m_list;
    std::vector<bool> m_hidden;
    bool m_noStall = false;
    bool m_standIns = false; ///< this frame drew a stand-in for a sprite
    size_t m_prefetchedObjects = 0; ///< the world's object count at the last prefetch
    struct Wanted {
        std::string sprite;
        Vec2 size;
        bool preserveAspect = false;
    };
    std::vector<Wanted> m_toPrefetch; ///< still to queue, the next last
    // What the screen shows (m_list as drawn), and the next frame's list.
    DrawList m_next;
    bool m_shownValid = false;
    PixelSizeI m_shownSize{};
    uint64_t m_shownPostKey = 0;
    uint64_t m_framesDrawn = 0;
    PostProcess m_post;
    PostKey m_postKey;
    // The last frame's camera layer as processed: its items, background,
    // strength and size, and its output while held out of the device's pool.
    RenderTarget* m_postCache = nullptr;
    std::vector<DrawItem> m_postItems;
    Color m_postBackground;
    PixelSizeI m_postSize{};
    uint64_t m_postLastKey = 0;
    // Texts at rest size drawn once for frames that scale them, held out of
    // the device's pool while drawn in the last frame.
    struct TextPicture {
        std::string key;
        RenderTarget* target = nullptr;
        float pad = 0;
        uint64_t usedInFrame = 0;
    };
    std::list<TextPicture> m_textPictures;
    // Laid-out texts by content; rebuilt only when a text or its size changes.
    std::list<std::pair<std::string, TextLayout>> m_layouts;
    std::unordered_map<std::string, std::list<std::pair<std::string, TextLayout>>::iterator> m_layoutIndex;
};

} // namespace eng
