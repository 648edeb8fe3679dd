/*
 * Flattens the scene into an ordered list of pixel-space images and texts. WalkWorld first
 * collects sprites, world graphics, particles and whole canvases as entries, split into camera and
 * overlay lists, which are then stable-sorted by order. Build turns each entry into items in turn,
 * and CanvasWalk descends into a canvas while passing matrix, parent size, alpha and clip down the
 * tree. The `all` flag runs through every stage and lets hidden objects in. Items are only ever
 * appended, so the order of the calls is the drawing order.
 */
#include "platform/ui/DrawList.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiParts.h"

#include <algorithm>

namespace eng {
namespace {

using Corners = std::array<Vec2, 4>;

// Top-left, top-right, bottom-right, bottom-left of a y-up box mapped to y-down pixels.
Corners BoxCorners(const Affine& toPixel, const LayoutRect& r) {
    // The layout box has y up, so its top edge is the larger y, y1. The mapping to pixels does the
    // flip, and the corner order here is what flips and texturing rely on.
    float x1 = r.xMin + r.width, y1 = r.yMin + r.height;
    return {toPixel.Apply({r.xMin, y1}), toPixel.Apply({x1, y1}), toPixel.Apply({x1, r.yMin}),
            toPixel.Apply({r.xMin, r.yMin})};
}

// The smallest upright rectangle around four corners. For a rotated box it is larger than the box
// itself, so a rotated scroll view clips to its enclosing rectangle.
DrawItem::Clip Bounds(const Corners& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not overlap give a width or height of 0, never a negative one. For x ranges
// 0..10 and 20..30, x0 is 20 and x1 is 10, so the width becomes 0.
DrawItem::Clip Intersect(const DrawItem::Clip& a, const DrawItem::Clip& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Length of one transformed axis, which gives the scale along it whatever the rotation. The sign
// is lost, so a mirrored object measures the same as an unmirrored one.
float AxisLength(float x, float y) { return std::sqrt(x * x + y * y); }

// Each live particle is a small square sprite in its emitter's space.
void EmitParticles(std::vector<DrawItem>& out, DrawLayer layer, const ParticleSystem& ps, const Affine& toPixel,
                   float alpha, bool clipped, const DrawItem::Clip& clip) {
    for (const auto& p : ps.Particles()) {
        Color c = ps.ColorAt(p);
        c.a *= alpha;
        float size = ps.SizeAt(p);
        // Tested before emplace_back, so faded or shrunken particles leave no empty item behind.
        if (c.a <= 0 || size <= 0) continue;
        Affine m = toPixel * Affine::TRS(p.pos, p.rotation, {size, size});
        DrawItem& it = out.emplace_back();
        it.layer = layer;
        // A unit square centred on the particle; m already carries its size, rotation and
        // position.
        it.corners = BoxCorners(m, {-0.5f, -0.5f, 1, 1});
        it.sprite = ps.def.sprite;
        it.color = c;
        it.clipped = clipped;
        it.clip = clip;
        it.object = ps.gameObject();
    }
}

// What is hidden now counts too when `all` is set (see DrawList::BuildAll).
Affine LocalMatrixOf(const GameObject* o, bool all) {
    if (!all) return o->transform.LocalMatrix();
    const Transform& t = o->transform;
    // A zero scale is a pop-in about to start: it is drawn at its rest size.
    const Vec2 scale{t.localScale.x == 0 ? 1 : t.localScale.x, t.localScale.y == 0 ? 1 : t.localScale.y};
    return Affine::TRS(t.localPosition.xy(), t.localRotation, scale);
}

// Turns one canvas tree into items. `out` refers to the list's own vector, so several canvases
// append to the same list, and Build changes `layer` between the camera and overlay passes.
struct CanvasWalk {
    std::vector<DrawItem>& out;
    DrawLayer layer;
    Affine canvasToPixel;
    bool all = false;

    // The returned reference holds only until the next item is added, since the vector may move
    // its storage. Fill each item in before calling this again.
    DrawItem& Add(const GameObject* o, const Corners& corners, bool clipped, const DrawItem::Clip& clip) {
        DrawItem& it = out.emplace_back();
        it.layer = layer;
        it.corners = corners;
        it.clipped = clipped;
        it.clip = clip;
        it.object = o;
        return it;
    }

    // Depth-first, with the object before its children, so children land on top. Alpha and clip
    // are passed by value, so a group or scroll view affects its own subtree and not its siblings.
    void Walk(GameObject* o, const Affine& parentM, Vec2 parentSize, float alpha, bool clipped, DrawItem::Clip clip,
              bool isRoot) {
        if (!o->activeSelf() && !all) return;
        UiParts parts = UiParts::Of(o);
        // With `all` set, group alphas are skipped and alpha stays at 1, so a faded-out screen is
        // still walked. Otherwise a product of 0 ends the whole subtree at the next line.
        if (parts.group && parts.group->enabled() && !all) alpha *= parts.group->alpha;
        if (alpha <= 0) return;
        // The root uses the identity instead of its own transform, because canvasToPixel already
        // maps layout units to pixels. Applying the canvas's world scale as well would shrink
        // everything.
        Affine m = isRoot ? Affine{} : parentM * LocalMatrixOf(o, all);
        LayoutRect r = isRoot ? RectTransform::RectFor(nullptr, Screen::CanvasSize())
                              : RectTransform::RectFor(parts.rect, parentSize);
        Affine px = canvasToPixel * m;
        // Set before the object's own graphic is emitted, so the scroll view clips itself as well
        // as its children. A nested view can only narrow the clip it inherits.
        if (parts.scroll && parts.scroll->enabled()) {
            DrawItem::Clip view = Bounds(BoxCorners(px, r));
            clip = clipped ? Intersect(clip, view) : view;
            clipped = true;
            if (clip.w <= 0 || clip.h <= 0) return;
        }
        if (parts.graphic && (parts.graphic->enabled() || all)) {
            const Shadow* shadow = parts.shadow && parts.shadow->enabled() ? parts.shadow : nullptr;
            Emit(o, *parts.graphic, shadow, m, px, r, alpha, clipped, clip);
        }
        if (auto* ps = o->GetComponent<ParticleSystem>(); ps && ps->enabled())
            EmitParticles(out, layer, *ps, px, alpha, clipped, clip);
        Vec2 size{r.width, r.height};
        for (GameObject* child : o->Children()) Walk(child, m, size, alpha, clipped, clip, false);
    }

    void Emit(const GameObject* o, const Graphic& g, const Shadow* shadow, const Affine& m, const Affine& px,
              const LayoutRect& r, float alpha, bool clipped, const DrawItem::Clip& clip) {
        Color c = g.DrawColor();
        c.a = all ? 1 : c.a * alpha;
        if (c.a <= 0) return;
        if (auto* im = dynamic_cast<const Image*>(&g)) {
            // An image's shadow is a second image added first, so it lies underneath. Its offset
            // is in layout units, y up, applied before the mapping to pixels. A shadow alpha of
            // 0.5 under an image alpha of 0.5 gives 0.25.
            if (shadow && shadow->effectColor.a > 0) {
                LayoutRect sr = r;
                sr.xMin += shadow->effectDistance.x;
                sr.yMin += shadow->effectDistance.y;
                DrawItem& it = Add(o, BoxCorners(px, sr), clipped, clip);
                FillImage(it, *im, shadow->effectColor.WithAlpha(shadow->effectColor.a * c.a));
            }
            DrawItem& it = Add(o, BoxCorners(px, r), clipped, clip);
            FillImage(it, *im, c);
        } else if (auto* t = dynamic_cast<const Text*>(&g)) {
            if (t->text.empty()) return;
            float k = Screen::PixelsPerUnit();
            // Measured on m, which leaves out the canvas-to-pixel scale; k supplies that
            // separately. A font size of 40 with k = 1.5 and sy = 0.5 becomes 30 pixels, and
            // tagScale becomes 0.75.
            float sx = AxisLength(m.a, m.b), sy = AxisLength(m.c, m.d);
            // A text scaled (nearly) to nothing, as one waiting to pop in, draws
            // nothing: the layout's smallest font would show it as a dash.
            if (t->fontSize * k * sy < 1.f || sx * k < 1e-3f) return;
            DrawItem& it = Add(o, BoxCorners(px, r), clipped, clip);
            it.kind = DrawItem::Kind::Text;
            it.color = c;
            DrawText& d = it.text;
            d.text = t->text;
            d.fontSize = t->fontSize * k * sy;
            d.tagScale = k * sy;
            d.alignment = t->alignment;
            d.box = {r.width * k * sx, r.height * k * sy};
            d.richText = t->richText;
            d.bold = t->bold;
            d.wrap = t->wrap;
            d.restScale = {sx, sy};
            d.lineSpacing = t->lineSpacing;
            // A text's shadow travels inside its item instead of as an extra one. An enabled
            // Shadow component overrides the text's own shadow colour and offset, and the offset's
            // y is negated because pixels run downwards.
            d.shadow = t->shadow || shadow;
            Color sc = shadow ? shadow->effectColor : t->shadowColor;
            Vec2 so = shadow ? shadow->effectDistance : t->shadowOffset;
            d.shadowColor = sc.WithAlpha(sc.a * c.a);
            d.shadowOffset = {so.x * k * sx, -so.y * k * sy};
        }
    }

    static void FillImage(DrawItem& it, const Image& im, Color c) {
        it.kind = DrawItem::Kind::Image;
        it.sprite = im.sprite;
        it.color = c;
        it.fill = im.fillMethod;
        it.fillAmount = std::clamp(im.fillAmount, 0.f, 1.f);
        it.preserveAspect = im.preserveAspect;
        it.picture = im.picture;
    }
};

// One sortable unit of drawing. Exactly one of the four pointers is set and tells Build how to
// draw it; `world` stays at its default for canvases, which ignore it.
struct Entry {
    int order = 0;
    Canvas* canvas = nullptr;
    const SpriteRenderer* sprite = nullptr;
    Affine world{};
    const ParticleSystem* particles = nullptr;
    const Graphic* graphic = nullptr; ///< an image or text on a world object (no canvas)
};

void WalkWorld(GameObject* o, const Affine& parent, std::vector<Entry>& cameraEntries, std::vector<Entry>& overlay,
               bool all) {
    if (!o->activeSelf() && !all) return;
    UiParts parts = UiParts::Of(o);
    if (Canvas* c = parts.canvas; c && (c->enabled() || all)) {
        (c->space == CanvasSpace::Overlay ? overlay : cameraEntries).push_back({c->sortOrder, c, nullptr, {}});
        // A canvas takes its whole subtree with it. Going on would list nested canvases and
        // graphics a second time, as CanvasWalk visits them too.
        return;
    }
    Affine m = parent * LocalMatrixOf(o, all);
    // One object can add a sprite, a graphic and particles, all with the sprite's sorting order.
    // The stable sort keeps them in the order pushed here, so the graphic lies over the sprite and
    // the particles over both.
    if (const SpriteRenderer* s = parts.sprite; s && (s->enabled() || all))
        cameraEntries.push_back({s->sortingOrder, nullptr, s, m});
    // A UI graphic placed on a world object is laid out in layout units on
    // that object: labels on floors, signs in the scenery.
    if (const Graphic* g = parts.graphic; g && (g->enabled() || all))
        cameraEntries.push_back({parts.sprite ? parts.sprite->sortingOrder : 0, nullptr, nullptr, m, nullptr, g});
    if (auto* ps = o->GetComponent<ParticleSystem>(); ps && ps->enabled() && !ps->Particles().empty())
        cameraEntries.push_back({parts.sprite ? parts.sprite->sortingOrder : 0, nullptr, nullptr, m, ps});
    for (GameObject* child : o->Children()) WalkWorld(child, m, cameraEntries, overlay, all);
}

// Puts layout point (0, 0) at the middle of the reference area and flips y. With k = 2, a point 10
// units above the centre lands 20 pixels higher on the screen.
Affine CanvasToPixel() {
    float k = Screen::PixelsPerUnit();
    return Affine{k, 0, 0, -k, Screen::ReferenceWidth() * 0.5f * k, Screen::kReferenceHeight * 0.5f * k};
}

void EmitSprite(std::vector<DrawItem>& out, const Entry& e, const Affine& worldToPixel, bool all) {
    const SpriteRenderer& s = *e.sprite;
    if (s.color.a <= 0 && !all) return;
    Affine px = worldToPixel * e.world;
    Corners c = BoxCorners(px, {-s.size.x * 0.5f, -s.size.y * 0.5f, s.size.x, s.size.y});
    // Swapping corners mirrors the texture while the covered area stays the same, because the
    // first corner is always textured as the image's top-left.
    if (s.flipX) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    if (s.flipY) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    DrawItem& it = out.emplace_back();
    it.layer = DrawLayer::Camera;
    it.corners = c;
    it.sprite = s.sprite;
    it.color = s.color;
    it.object = s.gameObject();
}

} // namespace

void DrawList::Build(const World& world) { Build(world, Camera::Main(world)); }

void DrawList::BuildAll(const World& world) { Build(world, Camera::Main(world), true); }

void DrawList::Build(const World& world, const Camera* camera, bool all) {
    m_items.clear();
    m_background = camera ? camera->backgroundColor : Color::Black();
    std::vector<Entry> cameraEntries, overlay;
    for (GameObject* root : world.Roots()) WalkWorld(root, Affine{}, cameraEntries, overlay, all);
    auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    // The sort must be stable, since entries were pushed in hierarchy order and that order settles
    // ties.
    std::stable_sort(cameraEntries.begin(), cameraEntries.end(), byOrder);
    std::stable_sort(overlay.begin(), overlay.end(), byOrder);

    Affine worldToPixel;
    if (camera) {
        float p = camera->PixelsPerWorldUnit();
        Vec2 c = camera->Center();
        // The camera centre maps to the middle of the screen. With p = 50, an 800 by 600 screen
        // and centre (2, 1), the point (2, 1) gives x = 100 + 400 - 100 = 400 and y = -50 + 300 +
        // 50 = 300.
        worldToPixel = Affine{p, 0, 0, -p, Screen::Width() * 0.5f - c.x * p, Screen::Height() * 0.5f + c.y * p};
    }
    CanvasWalk walk{m_items, DrawLayer::Camera, CanvasToPixel(), all};
    // Without a camera only canvases are drawn; the other branches need worldToPixel, which is
    // then not set up.
    for (const Entry& e : cameraEntries) {
        if (e.canvas) walk.Walk(e.canvas->gameObject(), Affine{}, Screen::CanvasSize(), 1, false, {}, true);
        else if (camera && e.particles) EmitParticles(m_items, DrawLayer::Camera, *e.particles, worldToPixel * e.world, 1, false, {});
        else if (camera && e.graphic) {
            const GameObject* o = e.graphic->gameObject();
            UiParts parts = UiParts::Of(o);
            // Without a rect a world label gets a box wide enough for a line of text.
            LayoutRect r = parts.rect ? RectTransform::RectFor(parts.rect, {0, 0}) : LayoutRect{-500, -100, 1000, 200};
            // One layout unit is 0.01 world units, so a box 1000 wide spans 10. Emit gets e.world
            // without this factor for measuring text, because it multiplies by pixels per layout
            // unit itself.
            Affine layoutToWorld = e.world * Affine{0.01f, 0, 0, 0.01f, 0, 0};
            walk.Emit(o, *e.graphic, nullptr, e.world, worldToPixel * layoutToWorld, r, 1, false, {});
        }
        else if (camera) EmitSprite(m_items, e, worldToPixel, all);
    }
    // Has to be taken between the two loops, as it marks where the overlay items begin.
    m_cameraCount = m_items.size();
    walk.layer = DrawLayer::Overlay;
    // WalkWorld puts nothing but canvases in this list, so e.canvas needs no test.
    for (const Entry& e : overlay) walk.Walk(e.canvas->gameObject(), Affine{}, Screen::CanvasSize(), 1, false, {}, true);
}

} // namespace eng
