/*
 * Opens the cup when the ball enters the slab's trigger, spawns the red failure bars, and lays
 * out, drops and restores the side pieces. FitEdge scales the slab first and then writes the
 * pieces in the slab's scaled units, so the two steps belong together. SideFall moves the pieces
 * by tweens that outlast the routine, which is why Rebuld kills them before it sets the heights
 * back.
 */
#include "play/Floor.h"
#include "core/Look.h"

#include "levels/Tuner.h"
#include "platform/anim/Tween.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

#include <cmath>

#include <algorithm>

using namespace eng;

void Floor::SetCupColliders(const Objects& boxes, const Objects& circles, bool enabled) {
    for (const auto& h : boxes)
        if (GameObject* o = h.Get())
            if (auto* c = o->GetComponent<BoxCollider2D>()) c->SetEnabled(enabled);
    for (const auto& h : circles)
        if (GameObject* o = h.Get())
            if (auto* c = o->GetComponent<CircleCollider2D>()) c->SetEnabled(enabled);
}

void Floor::OnTriggerEnter2D(const Collider2DRef& other) {
    if (other.CompareTag("GlassBall")) SetCupColliders(CupCollidersBox, CupCollidersCircle, false);
}


Routine Floor::RedBarAni(Handle<GameObject> bar, float scaleX, float grow) {
    Tween::ScaleX(bar.Get(), scaleX, {.duration = grow});
    // Counted from the start of the growth, not its end: with `grow` 0.03 the bar stands at full
    // width for about 0.97 s.
    co_await WaitSeconds(1.f);
    Look::Fade(bar.Get(), 0.f, {.duration = 0.3f});
}

void Floor::CreateRedBar(GameObject* ball) {
    if (!ball) return;
    GameObject* bar = SceneLoader::Instantiate(*gameObject()->world(), RedBar, gameObject());
    if (!bar) return;
    Vec3 slab = transform().position();
    bar->transform.SetPosition({ball->transform.position().x, slab.y + 0.1f, slab.z});
    bar->transform.localScale.x = 0;
    StartRoutine(RedBarAni(Handle<GameObject>(bar), 1.f, 0.03f));
}

void Floor::CreateRedBar2(float x) {
    GameObject* bar = SceneLoader::Instantiate(*gameObject()->world(), RedBar, gameObject());
    if (!bar) return;
    Vec3 slab = transform().position();
    bar->transform.SetPosition({x, slab.y, slab.z});
    bar->transform.SetRotation(transform().rotation());
    bar->transform.localScale.x = 0;
    StartRoutine(RedBarAni(Handle<GameObject>(bar), 0.5f, 0.05f));
}

namespace {
/// Full width of an object's box collider, its own units; `def` without one.
float BoxWidth(const GameObject* o, float def) {
    auto* box = o ? o->GetComponent<BoxCollider2D>() : nullptr;
    return box ? box->size().x : def;
}
} // namespace

Floor::EdgeShelf Floor::EdgeShelfFor(float screenAspect, float cupWidthLayout, size_t piecesASide) {
    EdgeShelf e;
    // Half the screen width in world units, at 100 layout units each. With an aspect of 1080, a
    // cup of 200 and 4 pieces, the edge is 5.4, `slabHalf` 3.4 and each piece 0.5 wide.
    const float edge = screenAspect / 200;
    const float cup = cupWidthLayout / 100;
    // The lower bound keeps the slab's scale above zero when a cup is wider than half the screen;
    // FitEdge divides by that scale.
    e.slabHalf = std::max(0.1f, edge - cup);
    e.pieceWidth = (edge - e.slabHalf) / static_cast<float>(std::max<size_t>(1, piecesASide));
    return e;
}

void Floor::FitEdge(float cupWidthLayout) {
    const EdgeShelf e = EdgeShelfFor(Tuner::screenAspect, cupWidthLayout, LeftFallFloor.size());
    const float sx = e.slabHalf / (BoxWidth(gameObject(), 14.f) / 2);
    transform().localScale = {sx, 1, 1};
    // The pieces ride on the slab's scale: place and size them in its units.
    for (auto [side, sign] : {std::pair{&LeftFallFloor, -1.f}, std::pair{&RightFallFloor, 1.f}})
        for (size_t i = 0; i < side->size(); ++i) {
            GameObject* p = (*side)[i].Get();
            if (!p) continue;
            // Centre of piece i, with piece 0 next to the slab: for `slabHalf` 3.4 and a width of
            // 0.5 it lies at 3.65, the next at 4.15. Dividing by `sx` below cancels the slab's own
            // scale.
            const float x = e.slabHalf + (static_cast<float>(i) + 0.5f) * e.pieceWidth;
            p->transform.localPosition.x = sign * x / sx;
            p->transform.localScale.x = e.pieceWidth / (BoxWidth(p, 1.2f) * sx);
        }
}

Routine Floor::SideFall(const Objects& pieces, bool left) {
    // A copy: the routine runs on the cup and may outlive a change to the list.
    Objects list = pieces;
    float half = Tuner::screenAspect / 2;
    // Last to first, so on a floor laid out by FitEdge the outermost piece goes first.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        GameObject* p = list[static_cast<size_t>(i)].Get();
        if (!p) continue;
        Tween::LocalMoveY(p, -8.f, {.duration = 1.f, .ease = Ease::InSine, .relative = true});
        float x = p->transform.position().x * 100;
        // A piece beyond the screen edge still falls but adds no delay, so the first visible one
        // does not start late. With an aspect of 1080 the limit is 540, and a piece at x 5.6
        // counts as 560.
        bool onScreen = left ? x > -half : x < half;
        if (onScreen) co_await WaitSeconds(0.05f);
    }
}

Routine Floor::leftFloorFall() { return SideFall(LeftFallFloor, true); }
Routine Floor::rightFloorFall() { return SideFall(RightFallFloor, false); }

Routine Floor::Rebuld() {
    // Each side walks its own array: the right side may have more pieces.
    float slabY = transform().position().y;
    for (const Objects* side : {&LeftFallFloor, &RightFallFloor})
        for (int i = static_cast<int>(side->size()) - 1; i >= 0; --i) {
            GameObject* p = (*side)[static_cast<size_t>(i)].Get();
            if (!p) continue;
            // A fall still running would go on moving the piece after its height is set.
            Tween::Kill(p);
            Vec3 pos = p->transform.position();
            p->transform.SetPosition({pos.x, slabY, pos.z});
        }
    GameObject* left = LeftFallFloorGroup.Get();
    GameObject* right = RightFallFloorGroup.Get();
    for (auto [g, dir] : {std::pair{left, -1.f}, std::pair{right, 1.f}}) {
        if (!g) continue;
        g->SetActive(true);
        // Along its own x axis: through the slab's scale and rotation.
        Vec2 step = g->transform.WorldMatrix().ApplyVector({1, 0});
        // Dividing by the length makes the shift 3 world units whatever the slab's scale; the
        // lower bound avoids a division by zero.
        float len = std::max(1e-6f, std::hypot(step.x, step.y));
        Vec3 pos = g->transform.position();
        g->transform.SetPosition({pos.x + dir * 3 * step.x / len, pos.y + dir * 3 * step.y / len, pos.z});
        Tween::MoveX(g, g->transform.position().x - dir * 3, {.duration = 0.5f, .ease = Ease::OutBounce});
    }
    // The caller resumes after one frame, while the slide still runs for 0.5 s.
    co_await EndOfFrame();
}
