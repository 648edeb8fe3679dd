#include "platform/render/SceneRenderer.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace eng {
namespace {
SceneRenderer* s_current = nullptr;
constexpr size_t kMaxLayouts = 512;

HAlign HOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return HAlign::Left;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return HAlign::Right;
    default: return HAlign::Center;
    }
}
VAlign VOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return VAlign::Top;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return VAlign::Bottom;
    default: return VAlign::Middle;
    }
}
float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }

using Box = SceneRenderer::Box;

Box BoundsOf(const DrawItem& it) {
    Box b{it.corners[0].x, it.corners[0].y, it.corners[0].x, it.corners[0].y};
    for (const Vec2& c : it.corners)
        b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    return b;
}

// What an opaque solid rectangle surely paints over: the device draws it as
// an unblended fill. Four pixels in from each edge leave room for the fill's
// rounding to whole pixels, on a window scaled down to half too.
std::optional<Box> SolidCover(const DrawItem& it) {
    constexpr float kMargin = 4;
    const auto& p = it.corners;
    const bool upright = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                         (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    if (it.kind != DrawItem::Kind::Image || !it.sprite.empty() || it.fill != Image::FillMethod::None || it.clipped ||
        !upright || it.color.a < 254.5f / 255)
        return std::nullopt;
    const Box b = BoundsOf(it);
    if (b.x1 - b.x0 < 2 * kMargin + 1 || b.y1 - b.y0 < 2 * kMargin + 1) return std::nullopt;
    return Box{b.x0 + kMargin, b.y0 + kMargin, b.x1 - kMargin, b.y1 - kMargin};
}
} // namespace

SceneRenderer::SceneRenderer(RenderDevice& device, SpriteCacheDef sprites)
    : m_device(device), m_sprites(device, std::move(sprites)), m_fonts(device) {
    s_current = this;
}

SceneRenderer::~SceneRenderer() {
    DropPostCache();
    DropTextPictures(true);
    if (s_current == this) s_current = nullptr;
}

SceneRenderer* SceneRenderer::Current() { return s_current; }

Vec2 SceneRenderer::MeasureText(const Text& text, float maxWidth) {
    const float ppu = Screen::PixelsPerUnit();
    if (!s_current || ppu <= 0 || text.text.empty()) return {};
    TextLayoutDef def;
    def.fontSize = text.fontSize * ppu;
    def.tagScale = ppu;
    def.boxWidth = std::max(0.f, maxWidth * ppu);
    def.wrap = maxWidth > 0;
    def.lineSpacing = text.lineSpacing;
    def.bold = text.bold;
    def.richText = text.richText;
    const Vec2 size = TextLayout::Build(s_current->m_fonts, text.text, def).Size();
    return {size.x / ppu, size.y / ppu};
}

PixelImage SceneRenderer::RenderSubtree(const World& world, const GameObject& root, PixelSizeI size) {
    DrawList list;
    list.Build(world);
    auto under = [&root](const GameObject* o) {
        for (; o; o = o->Parent())
            if (o == &root) return true;
        return false;
    };
    std::vector<DrawItem> items;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const DrawItem& it : list.Items()) {
        if (!under(it.object)) continue;
        items.push_back(it);
        for (Vec2 c : it.corners) lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)}, hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    if (items.empty() || hi.x - lo.x < 1 || hi.y - lo.y < 1 || size.w < 1 || size.h < 1) {
        Log::Error("SceneRenderer: " + root.Path() + " draws nothing to render");
        return {};
    }
    RenderTarget* target = m_device.AcquireTarget(size.w, size.h);
    if (!target) {
        Log::Error("SceneRenderer: no render target for " + root.Path());
        return {};
    }
    const Vec2 k{static_cast<float>(size.w) / (hi.x - lo.x), static_cast<float>(size.h) / (hi.y - lo.y)};
    RenderTarget* before = m_device.CurrentTarget();
    m_device.SetTarget(target);
    m_device.Clear(Color::Clear());
    for (DrawItem& it : items) {
        for (Vec2& c : it.corners) c = {(c.x - lo.x) * k.x, (c.y - lo.y) * k.y};
        it.clipped = false;
        if (it.kind == DrawItem::Kind::Text) {
            it.text.fontSize *= k.y;
            it.text.tagScale *= k.y;
            it.text.box = {it.text.box.x * k.x, it.text.box.y * k.y};
            it.text.shadowOffset = {it.text.shadowOffset.x * k.x, it.text.shadowOffset.y * k.y};
            DrawTextItem(it);
        } else {
            DrawImage(it);
        }
    }
    PixelImage picture = m_device.ReadPixels();
    m_device.SetTarget(before);
    m_device.ReleaseTarget(target);
    return picture;
}

void SceneRenderer::Draw(const World& world) {
    PrefetchIfGrown(world);
    m_list.Build(world);
    DrawBuiltList();
}

void SceneRenderer::Prefetch(const World& world) {
    m_prefetchedObjects = world.ObjectCount();
    DrawList all;
    all.BuildAll(world);
    m_toPrefetch.clear();
    for (const DrawItem& it : all.Items()) {
        if (it.kind != DrawItem::Kind::Image || it.sprite.empty() || it.picture) continue;
        const float w = Dist(it.corners[0], it.corners[1]), h = Dist(it.corners[0], it.corners[3]);
        if (w >= 1 && h >= 1) m_toPrefetch.push_back({it.sprite, {w, h}, it.preserveAspect});
    }
    std::reverse(m_toPrefetch.begin(), m_toPrefetch.end()); // taken from the back, in drawing order
    PrefetchSome();
}

// A sprite met for the first time has its file read and parsed here, so a
// frame queues only what a millisecond allows and the next frames go on.
void SceneRenderer::PrefetchSome() {
    constexpr auto kBudget = std::chrono::microseconds(1000);
    const auto start = std::chrono::steady_clock::now();
    while (!m_toPrefetch.empty() && std::chrono::steady_clock::now() - start < kBudget) {
        const Wanted want = std::move(m_toPrefetch.back());
        m_toPrefetch.pop_back();
        Vec2 size = want.size;
        if (want.preserveAspect) {
            const Vec2 nat = m_sprites.NaturalSize(want.sprite);
            if (nat.x > 0 && nat.y > 0) size = nat * std::min(size.x / nat.x, size.y / nat.y);
        }
        m_sprites.Prefetch(want.sprite, size.x, size.y);
    }
}

// A new screen, panel or floor is new objects; a world that only shrank or
// moved has nothing new to show. Exact frames make what they draw anyway.
void SceneRenderer::PrefetchIfGrown(const World& world) {
    if (!m_noStall) return;
    if (world.ObjectCount() > m_prefetchedObjects) return Prefetch(world);
    m_prefetchedObjects = world.ObjectCount();
    PrefetchSome();
}

// The device keeps the last presented frame on screen, so an unchanged frame
// costs a list build and a compare instead of a full repaint: a window idling
// on a still screen stops using the CPU.
bool SceneRenderer::DrawIfChanged(const World& world) {
    PrefetchIfGrown(world);
    m_next.Build(world);
    // A post-process without a key may change its output any frame.
    const bool postStill = !m_post || (m_postKey && m_postKey() == m_shownPostKey);
    if (m_shownValid && postStill && m_device.ScreenSize() == m_shownSize && m_next == m_list) return false;
    std::swap(m_list, m_next);
    DrawBuiltList();
    return true;
}

void SceneRenderer::DrawBuiltList() {
    m_shownSize = m_device.ScreenSize();
    m_shownPostKey = m_post && m_postKey ? m_postKey() : 0;
    m_shownValid = true;
    ++m_framesDrawn;
    m_sprites.NewFrame();
    m_sprites.Collect(); // what the workers made comes in steadily, a few MiB a frame
    m_standIns = false;
    const size_t camCount = m_list.CameraItemCount();
    const size_t total = m_list.Items().size();
    m_device.SetTarget(nullptr);
    const bool throughPost = m_post && m_device.TargetsSupported();
    // Black shows in a window's bars, or under a processed picture drawn
    // straight to the screen (which clears it then); a headless frame
    // covered by its background or a held picture needs none under it.
    if (!m_device.Headless()) m_device.Clear(Color::Black());

    bool drawnThroughPost = throughPost && DrawCameraLayerThroughPost();
    if (!drawnThroughPost) {
        // One picture on the screen: the overlay hides camera items too.
        // Under a rectangle that covers the screen the background never shows.
        if (!FindHidden(0, total)) m_device.Clear(m_list.Background());
        DrawItems(0, camCount);
    } else {
        FindHidden(camCount, total);
    }
    DrawItems(camCount, total);
    m_device.SetClip(std::nullopt);
    m_device.Present();
    // A stand-in on screen is replaced as soon as its raster is in.
    if (m_standIns) m_shownValid = false;
    DropTextPictures(false);
}

void SceneRenderer::DropTextPictures(bool all) {
    for (auto it = m_textPictures.begin(); it != m_textPictures.end();) {
        if (!all && it->usedInFrame + 1 >= m_framesDrawn) {
            ++it;
            continue;
        }
        m_device.ReleaseTarget(it->target);
        it = m_textPictures.erase(it);
    }
}

void SceneRenderer::SetPostProcess(PostProcess p, PostKey key) {
    m_post = std::move(p);
    m_postKey = std::move(key);
    m_shownValid = false;
    DropPostCache();
    m_postItems.clear();
}

void SceneRenderer::DropPostCache() {
    if (m_postCache) m_device.ReleaseTarget(m_postCache);
    m_postCache = nullptr;
}

bool SceneRenderer::DrawCameraLayerThroughPost() {
    // Under an overlay the layer often stands still (a level under the options
    // board between moves, the map under home): the same items, background and
    // strength give the same pixels, so the last output is shown again. A
    // layer that stood still for a frame is processed into a held target; one
    // that changes every frame goes straight to the screen, as without a key.
    const auto size = m_device.ScreenSize();
    const auto& items = m_list.Items();
    const auto camEnd = items.begin() + static_cast<std::ptrdiff_t>(m_list.CameraItemCount());
    const ImageDef whole{.texture = nullptr, .dest = {0, 0, float(size.w), float(size.h)}, .blend = BlendMode::Copy};
    const uint64_t key = m_postKey ? m_postKey() : 0;
    const bool still = m_postKey && key == m_postLastKey && m_list.Background() == m_postBackground &&
                       size == m_postSize && std::equal(items.begin(), camEnd, m_postItems.begin(), m_postItems.end());
    if (still && m_postCache) {
        ImageDef d = whole;
        d.texture = &m_postCache->GetTexture();
        m_device.DrawImage(d);
        return true;
    }
    DropPostCache();
    m_postLastKey = key;
    m_postBackground = m_list.Background();
    m_postSize = size;
    m_postItems.assign(items.begin(), camEnd);

    RenderTarget* picture = m_device.AcquireTarget(size.w, size.h);
    if (!picture) return false;
    m_device.SetTarget(picture);
    if (!FindHidden(0, m_list.CameraItemCount())) m_device.Clear(m_list.Background());
    DrawItems(0, m_list.CameraItemCount());
    RenderTarget* out = still ? m_device.AcquireTarget(size.w, size.h) : nullptr;
    m_device.SetTarget(out);
    // A processed picture covers its target; only one declined needs black under it.
    const bool processed = m_post(m_device, *picture);
    m_device.SetTarget(out);
    if (!processed) {
        m_device.Clear(Color::Black());
        m_device.DrawImage(ImageDef{.texture = &picture->GetTexture(), .dest = whole.dest});
    }
    m_device.ReleaseTarget(picture);
    if (!out) return true;
    m_device.SetTarget(nullptr);
    ImageDef d = whole;
    d.texture = &out->GetTexture();
    m_device.DrawImage(d);
    if (processed) m_postCache = out;
    else m_device.ReleaseTarget(out);
    return true;
}

// A level's backdrop panel lies under the full-screen fade panel, for one:
// the software renderer would fill it only to fill over it.
bool SceneRenderer::FindHidden(size_t from, size_t to) {
    const auto& items = m_list.Items();
    const PixelSizeI size = m_device.PixelSize();
    const Box target{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
    m_hidden.assign(items.size(), false);
    std::vector<Box> covers;
    bool whole = false;
    for (size_t i = to; i-- > from;) {
        const DrawItem& it = items[i];
        if (it.kind == DrawItem::Kind::Text) continue;  // glyphs may reach past the box
        Box b = BoundsOf(it);
        // Only what lands on the target counts; what lies wholly off it draws nothing.
        b = {std::max(b.x0, target.x0), std::max(b.y0, target.y0), std::min(b.x1, target.x1), std::min(b.y1, target.y1)};
        const bool offTarget = b.x1 <= b.x0 || b.y1 <= b.y0;
        if (!offTarget && std::none_of(covers.begin(), covers.end(), [&](const Box& c) { return c.Contains(b); })) {
            if (auto exact = ExactSolidCover(it)) covers.push_back(*exact);
            else if (auto cover = SolidCover(it)) covers.push_back(*cover);
            else if (auto area = SpriteCover(it)) covers.push_back(*area);
            if (!covers.empty() && covers.back().Contains(target)) whole = true;
            continue;
        }
        m_hidden[i] = true;
    }
    return whole;
}

// A solid rectangle's pixels, when the device knows them exactly.
std::optional<SceneRenderer::Box> SceneRenderer::ExactSolidCover(const DrawItem& it) {
    if (it.kind != DrawItem::Kind::Image || !it.sprite.empty() || it.picture || it.fill != Image::FillMethod::None ||
        it.clipped)
        return std::nullopt;
    TexturePtr tex;
    const auto area = m_device.OpaqueArea(QuadOf(it, tex, Raster::Make));
    if (!area) return std::nullopt;
    return Box{area->x, area->y, area->x + area->w, area->y + area->h};
}

// The map's backdrop picture is opaque but for a rim, and most of the bar
// under it lies inside that. Only large sprites are asked about, and only
// once their raster is held: a cover is worth no raster of its own.
std::optional<SceneRenderer::Box> SceneRenderer::SpriteCover(const DrawItem& it) {
    constexpr float kMargin = 4, kMinSide = 64;
    if (it.kind != DrawItem::Kind::Image || it.sprite.empty() || it.fill != Image::FillMethod::None || it.clipped ||
        it.color.a < 254.5f / 255)
        return std::nullopt;
    const Box b = BoundsOf(it);
    if (b.x1 - b.x0 < kMinSide || b.y1 - b.y0 < kMinSide) return std::nullopt;
    TexturePtr tex;
    const QuadDef quad = QuadOf(it, tex, Raster::Held);
    if (!tex) return std::nullopt; // a sprite that is not drawn (or not yet rasterised) covers nothing
    const auto area = m_device.OpaqueArea(quad);
    if (!area || area->w <= 2 * kMargin || area->h <= 2 * kMargin) return std::nullopt;
    return Box{area->x + kMargin, area->y + kMargin, area->x + area->w - kMargin, area->y + area->h - kMargin};
}

void SceneRenderer::DrawItems(size_t from, size_t to) {
    const auto& items = m_list.Items();
    bool clipped = false;
    for (size_t i = from; i < to; ++i) {
        if (m_hidden[i]) continue;
        const DrawItem& it = items[i];
        if (it.clipped) {
            m_device.SetClip(PixelRect{it.clip.x, it.clip.y, it.clip.w, it.clip.h});
            clipped = true;
        } else if (clipped) {
            m_device.SetClip(std::nullopt);
            clipped = false;
        }
        if (it.kind == DrawItem::Kind::Text) DrawTextItem(it);
        else DrawImage(it);
    }
    if (clipped) m_device.SetClip(std::nullopt);
}

QuadDef SceneRenderer::QuadOf(const DrawItem& it, TexturePtr& texture, Raster raster, bool* exact) {
    QuadDef q;
    q.corners = {it.corners[0], it.corners[1], it.corners[2], it.corners[3]};
    q.tint = it.color;
    float w = Dist(it.corners[0], it.corners[1]);
    float h = Dist(it.corners[0], it.corners[3]);
    if (it.picture) {
        texture = m_sprites.Picture(it.picture);
        q.texture = texture.get();
    } else if (!it.sprite.empty()) {
        if (it.preserveAspect) {
            Vec2 nat = m_sprites.NaturalSize(it.sprite);
            if (nat.x > 0 && nat.y > 0 && w > 0 && h > 0) {
                float s = std::min(w / nat.x, h / nat.y);
                float fx = (nat.x * s) / w, fy = (nat.y * s) / h;
                Vec2 c = (it.corners[0] + it.corners[2]) * 0.5f;
                for (auto& p : q.corners) p = c + Vec2{(p.x - c.x) * fx, (p.y - c.y) * fy};
                w *= fx;
                h *= fy;
            }
        }
        texture = raster == Raster::Make   ? m_sprites.Get(it.sprite, w, h)
                  : raster == Raster::Soon ? m_sprites.GetSoon(it.sprite, w, h, exact)
                                           : m_sprites.Ready(it.sprite, w, h);
        q.texture = texture.get();
    }
    return q;
}

void SceneRenderer::DrawImage(const DrawItem& it) {
    if (it.color.a <= 0) return;
    TexturePtr tex;
    bool exact = true;
    const QuadDef q = QuadOf(it, tex, m_noStall ? Raster::Soon : Raster::Make, &exact);
    // A sprite without a texture (no image library) is not drawn, not drawn plain.
    if (!it.picture && !it.sprite.empty() && !tex) return;
    m_standIns = m_standIns || !exact;
    if (it.fill == Image::FillMethod::None) {
        m_device.DrawQuad(q);
        return;
    }
    FillDef f;
    f.amount = std::clamp(it.fillAmount, 0.f, 1.f);
    f.method = it.fill == Image::FillMethod::Horizontal ? FillMethod::Horizontal
               : it.fill == Image::FillMethod::Vertical ? FillMethod::Vertical
                                                        : FillMethod::Radial360;
    m_device.DrawSpriteFilled(q, f);
}

const TextLayout& SceneRenderer::Layout(const DrawItem& it, const TextLayoutDef& def) {
    std::string key = it.text.text;
    key += '\x1f' + std::to_string(int(def.fontSize * 4)) + ':' + std::to_string(int(def.boxWidth)) + 'x' +
           std::to_string(int(def.boxHeight)) + ':' + std::to_string(int(def.hAlign)) + std::to_string(int(def.vAlign)) +
           (def.wrap ? 'w' : '-') + (def.bold ? 'b' : '-') + (def.richText ? 'r' : '-') +
           std::to_string(int(def.tagScale * 1000)) + ':' + std::to_string(int(def.lineSpacing * 100)) + ':' +
           std::to_string(int(def.restScale.x * 1000)) + 'x' + std::to_string(int(def.restScale.y * 1000));
    if (auto f = m_layoutIndex.find(key); f != m_layoutIndex.end()) {
        m_layouts.splice(m_layouts.begin(), m_layouts, f->second);
        return f->second->second;
    }
    m_layouts.emplace_front(key, TextLayout::Build(m_fonts, it.text.text, def));
    m_layoutIndex[key] = m_layouts.begin();
    if (m_layouts.size() > kMaxLayouts) {
        m_layoutIndex.erase(m_layouts.back().first);
        m_layouts.pop_back();
    }
    return m_layouts.front().second;
}

bool SceneRenderer::DrawTextPicture(const DrawItem& it) {
    constexpr int64_t kMaxPixels = 1 << 20;
    if (!m_device.TargetsSupported()) return false;
    const Vec2 s = it.text.restScale;
    DrawItem rest = it;
    rest.text.fontSize /= s.y;
    rest.text.tagScale /= s.y;
    rest.text.box = {it.text.box.x / s.x, it.text.box.y / s.y};
    rest.text.shadowOffset = {it.text.shadowOffset.x / s.x, it.text.shadowOffset.y / s.y};
    rest.text.restScale = {1, 1};
    const TextLayoutDef def = LayoutDefOf(rest);
    const TextLayout& layout = Layout(rest, def);
    // Room for glyphs and shadows reaching past the box.
    const float pad = std::ceil(rest.text.fontSize * 0.5f + std::abs(rest.text.shadowOffset.x) +
                                std::abs(rest.text.shadowOffset.y));
    const Vec2 box{std::max(rest.text.box.x, layout.Size().x), std::max(rest.text.box.y, layout.Size().y)};
    const int w = static_cast<int>(std::ceil(box.x + 2 * pad)), h = static_cast<int>(std::ceil(box.y + 2 * pad));
    if (w < 1 || h < 1 || static_cast<int64_t>(w) * h > kMaxPixels) return false;

    TextDrawDef d;
    d.origin = {pad, pad};
    d.color = it.color.WithAlpha(1);
    d.shadow = it.text.shadow;
    d.shadowOffset = rest.text.shadowOffset;
    d.shadowColor = it.text.shadowColor;
    char tint[96];
    std::snprintf(tint, sizeof tint, "\x1f%.3f,%.3f,%.3f|%d|%.1f,%.1f|%.3f,%.3f,%.3f,%.3f|%.2f,%.2f,%d", d.color.r, d.color.g,
                  d.color.b, d.shadow, d.shadowOffset.x, d.shadowOffset.y, d.shadowColor.r, d.shadowColor.g,
                  d.shadowColor.b, d.shadowColor.a, def.fontSize, box.x, static_cast<int>(def.hAlign));
    const std::string key = rest.text.text + tint + std::to_string(def.boxWidth) + 'x' + std::to_string(def.boxHeight);
    auto found = std::find_if(m_textPictures.begin(), m_textPictures.end(), [&](const TextPicture& p) { return p.key == key; });
    if (found == m_textPictures.end()) {
        RenderTarget* target = m_device.AcquireTarget(w, h);
        if (!target) return false;
        RenderTarget* before = m_device.CurrentTarget();
        m_device.SetTarget(target);
        m_device.Clear(Color::Clear());
        layout.Draw(m_device, m_fonts, d);
        m_device.SetTarget(before);
        m_textPictures.push_front({key, target, pad, m_framesDrawn});
        found = m_textPictures.begin();
    }
    found->usedInFrame = m_framesDrawn;
    const Vec2 origin{std::min({it.corners[0].x, it.corners[1].x, it.corners[2].x, it.corners[3].x}),
                      std::min({it.corners[0].y, it.corners[1].y, it.corners[2].y, it.corners[3].y})};
    const Vec2 at{origin.x - found->pad * s.x, origin.y - found->pad * s.y};
    const Vec2 size{static_cast<float>(w) * s.x, static_cast<float>(h) * s.y};
    QuadDef q;
    q.corners = {at, Vec2{at.x + size.x, at.y}, Vec2{at.x + size.x, at.y + size.y}, Vec2{at.x, at.y + size.y}};
    q.tint = Color::White().WithAlpha(it.color.a);
    q.texture = &found->target->GetTexture();
    m_device.DrawQuad(q);
    return true;
}

TextLayoutDef SceneRenderer::LayoutDefOf(const DrawItem& it) {
    TextLayoutDef def;
    def.fontSize = it.text.fontSize;
    def.tagScale = it.text.tagScale;
    def.boxWidth = it.text.box.x;
    def.boxHeight = it.text.box.y;
    def.wrap = it.text.wrap;
    def.restScale = it.text.restScale;
    def.hAlign = HOf(it.text.alignment);
    def.vAlign = VOf(it.text.alignment);
    def.lineSpacing = it.text.lineSpacing;
    def.bold = it.text.bold;
    def.richText = it.text.richText;
    return def;
}

void SceneRenderer::DrawTextItem(const DrawItem& it) {
    if (it.color.a <= 0 || it.text.text.empty()) return;
    // Each size of a text is laid out and its glyphs made afresh: a pop-in
    // would do that every frame. Frames that must not stall scale a picture
    // of it at rest instead (its edges a little softer while it moves).
    const Vec2 s = it.text.restScale;
    if (m_noStall && !it.clipped && (s.x != 1 || s.y != 1) && s.x > 0.05f && s.y > 0.05f && DrawTextPicture(it)) return;
    const TextLayout& layout = Layout(it, LayoutDefOf(it));
    Vec2 origin{std::min({it.corners[0].x, it.corners[1].x, it.corners[2].x, it.corners[3].x}),
                std::min({it.corners[0].y, it.corners[1].y, it.corners[2].y, it.corners[3].y})};
    TextDrawDef d;
    d.origin = origin;
    d.color = it.color.WithAlpha(1);
    d.alpha = it.color.a;
    d.shadow = it.text.shadow;
    d.shadowOffset = it.text.shadowOffset;
    d.shadowColor = it.text.shadowColor;
    layout.Draw(m_device, m_fonts, d);
}

} // namespace eng
