/*
 * Turns a frame's touches and typed text into calls on the controls. Install hooks Process into
 * the world, and Process sends each touch to Press, Move or Release, which share one Pointer
 * record per finger. The receiver is found by taking the topmost raycast hit and climbing to the
 * first object that handles presses. Callbacks may change or destroy objects, so records hold
 * handles, and Release tests them again between callbacks.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiParts.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The system installed last; its destructor clears this only if no other has taken over.
EventSystem* s_current = nullptr;

// Hits in draw order; pruned where groups stop raycasts or a scroll view clips.
void Walk(GameObject* o, const Affine& parentM, Vec2 parentSize, bool isRoot, Vec2 point, Canvas* canvas,
          std::vector<RaycastResult>& out) {
    if (!o->activeSelf()) return;
    UiParts parts = UiParts::Of(o);
    // Prunes the whole subtree, so a group further down cannot take hits again.
    if (parts.group && parts.group->enabled() && !parts.group->blocksRaycasts) return;
    Affine m = isRoot ? Affine{} : parentM * o->transform.LocalMatrix();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) return; // scaled to nothing: no hits below
    LayoutRect r = isRoot ? RectTransform::RectFor(nullptr, Screen::CanvasSize()) : RectTransform::RectFor(parts.rect, parentSize);
    // The point is brought into the object's own space, so rotated and scaled boxes are tested
    // exactly. This needs the invertible matrix ensured above.
    Vec2 local = m.Inverse().Apply(point);
    bool inside = r.Contains(local);
    if (parts.scroll && parts.scroll->enabled() && !inside) return;
    if (inside && parts.graphic && parts.graphic->enabled() && parts.graphic->raycastTarget)
        out.push_back({o, parts.graphic, canvas});
    Vec2 size{r.width, r.height};
    // Children are visited even when the point misses this object, since they may reach outside
    // its box; only a scroll view confines them.
    for (GameObject* child : o->Children()) Walk(child, m, size, false, point, canvas, out);
}

bool HandlesPresses(const GameObject* o) {
    if (auto* s = o->GetComponent<Selectable>(); s && s->enabled()) return true;
    if (auto* t = o->GetComponent<EventTrigger>(); t && t->enabled()) return true;
    return false;
}

GameObject* HandlerFrom(GameObject* hit) {
    // The object is tested before the canvas check, so a handler on the canvas object itself still
    // counts. The climb does not leave the canvas.
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (HandlesPresses(o)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

ScrollRect* ScrollFrom(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled() && s->vertical) return s;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* ActiveSelectable(const GameObject* o) {
    auto* s = o->GetComponent<Selectable>();
    return s && s->enabled() ? s : nullptr;
}

EventTrigger* ActiveTrigger(const GameObject* o) {
    auto* t = o->GetComponent<EventTrigger>();
    return t && t->enabled() ? t : nullptr;
}

bool CanFire(const GameObject* handler) {
    // A Selectable that is not interactable also silences an EventTrigger on the same object,
    // whereas a disabled Selectable has no say.
    if (Selectable* s = ActiveSelectable(handler); s && !s->IsInteractable()) return false;
    return handler->activeInHierarchy() && CanvasGroup::InteractableOf(handler);
}

} // namespace

EventSystem::EventSystem(World& world) : m_world(world) {}

EventSystem::~EventSystem() {
    if (s_current == this) s_current = nullptr;
}

EventSystem* EventSystem::Current() { return s_current; }

void EventSystem::Install() {
    s_current = this;
    // The callback holds a bare pointer to this object, which must be alive whenever the world
    // calls it.
    m_world.onUiInput = [this] { Process(); };
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 canvasPoint) const {
    std::vector<Canvas*> canvases = Canvas::AllIn(m_world);
    // Bottom to top: camera space under overlay, then by sortOrder, then hierarchy.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->space != b->space) return a->space == CanvasSpace::Camera;
        return a->sortOrder < b->sortOrder;
    });
    std::vector<RaycastResult> hits;
    for (Canvas* c : canvases) Walk(c->gameObject(), Affine{}, Screen::CanvasSize(), true, canvasPoint, c, hits);
    // The walk collects hits in drawing order, so reversing puts the topmost first, where callers
    // look for it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
    // A negative fingerId means any finger.
    for (const Touch& t : Input::Touches())
        if ((fingerId < 0 || t.fingerId == fingerId) && !RaycastAll(t.canvasPosition).empty()) return true;
    return false;
}

GameObject* EventSystem::HandlerAt(Vec2 canvasPoint) const { return TopHandler(canvasPoint); }

// Tells whether a press at the target's centre would reach it, checking with the same raycast and
// climb as a real press. On failure, why holds the first reason met; canvasPoint is set in all
// cases but that of an inactive target.
bool EventSystem::AimAt(const GameObject& target, Vec2& canvasPoint, std::string& why) const {
    if (!target.activeInHierarchy()) {
        why = "the object is inactive";
        return false;
    }
    Affine m = RectTransform::CanvasMatrixOf(&target);
    canvasPoint = m.Apply(RectTransform::RectOf(&target).Center());
    const Vec2 half = Screen::CanvasSize() * 0.5f;
    auto where = [&] {
        return "(" + std::to_string(static_cast<int>(std::lround(canvasPoint.x))) + ", " +
               std::to_string(static_cast<int>(std::lround(canvasPoint.y))) + ")";
    };
    // Canvas coordinates have their origin in the middle, so a canvas 1000 wide accepts x from
    // -500 to 500.
    if (std::abs(canvasPoint.x) > half.x || std::abs(canvasPoint.y) > half.y) {
        why = "its centre " + where() + " is off screen";
        return false;
    }
    auto hits = RaycastAll(canvasPoint);
    if (hits.empty()) {
        why = "nothing takes presses at its centre " + where();
        return false;
    }
    GameObject* handler = HandlerFrom(hits.front().gameObject);
    // A label or icon on top of the target is fine as long as the climb from it ends at the
    // target.
    if (handler != &target) {
        why = "at its centre " + where() + " the press goes to " + hits.front().gameObject->Path();
        return false;
    }
    if (!CanFire(handler)) {
        why = "it is not interactable";
        return false;
    }
    return true;
}

// Only the topmost hit counts: a graphic without a handler above it swallows the press instead of
// passing it to what lies beneath.
GameObject* EventSystem::TopHandler(Vec2 canvas) const {
    auto hits = RaycastAll(canvas);
    return hits.empty() ? nullptr : HandlerFrom(hits.front().gameObject);
}

// The result points into m_pointers and is good only until that vector changes.
EventSystem::Pointer* EventSystem::Find(int finger) {
    for (auto& p : m_pointers)
        if (p.finger == finger) return &p;
    return nullptr;
}

void EventSystem::Process() {
    // Handlers may change the touches (injection) or the tree: work on a copy.
    const std::vector<Touch> touches = Input::Touches();
    // A pointer whose touch vanished without ending (input reset) is dropped.
    std::erase_if(m_pointers, [&](const Pointer& p) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    });
    for (const Touch& t : touches) {
        switch (t.phase) {
        case TouchPhase::Began: Press(t.fingerId, t.position, t.canvasPosition); break;
        case TouchPhase::Moved: Move(t.fingerId, t.position, t.canvasPosition, t.deltaPosition); break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended: Release(t.fingerId, t.canvasPosition, false); break;
        case TouchPhase::Canceled: Release(t.fingerId, t.canvasPosition, true); break;
        }
    }
    // Text comes after touches, so focus changes from this frame's presses already apply. Focus is
    // read anew for each event, because Enter ends editing and the remaining text is then dropped.
    for (const TextEvent& e : Input::TextEvents()) {
        InputField* f = InputField::Focused();
        if (!f) break;
        switch (e.kind) {
        case TextEvent::Kind::Typed: f->Append(e.text); break;
        case TextEvent::Kind::Backspace: f->Backspace(); break;
        case TextEvent::Kind::Enter: f->DeactivateInputField(); break;
        }
    }
}

void EventSystem::Press(int finger, Vec2 pixel, Vec2 canvas) {
    // A finger has at most one record, so a new press replaces a leftover one.
    std::erase_if(m_pointers, [finger](const Pointer& p) { return p.finger == finger; });
    auto hits = RaycastAll(canvas);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    GameObject* handler = top ? HandlerFrom(top) : nullptr;
    // A press anywhere but on the focused field ends its editing.
    if (InputField* f = InputField::Focused(); f && f->gameObject() != handler) f->DeactivateInputField();
    Pointer p;
    p.finger = finger;
    p.start = pixel;
    if (top) p.scroll = Handle<ScrollRect>(ScrollFrom(top));
    if (handler) {
        // Recorded even if the handler cannot fire now; Move and Release ask again, so a control
        // enabled during the press can still be clicked.
        p.press = Handle<GameObject>(handler);
        if (CanFire(handler)) {
            if (Selectable* s = ActiveSelectable(handler)) s->OnPointerDown();
            if (EventTrigger* t = ActiveTrigger(handler)) t->Fire(EventTriggerType::PointerDown);
        }
    }
    m_pointers.push_back(p);
}

void EventSystem::Move(int finger, Vec2 pixel, Vec2 canvas, Vec2 deltaPixels) {
    Pointer* p = Find(finger);
    if (!p) return;
    // The distance must exceed the threshold: if that were 10 pixels, a move by (6, 8) would not
    // yet start a drag.
    if (!p->dragging && p->scroll && (pixel - p->start).Length() > dragThreshold) {
        p->dragging = true;
        // The content catches up with the finger's whole way since the press.
        deltaPixels = pixel - p->start;
        // The press turns into a scroll: the control lets go without a click.
        if (GameObject* h = p->press.Get()) {
            // Cleared before the callbacks run, so the later release finds no control to click.
            p->press.Reset();
            if (Selectable* s = ActiveSelectable(h)) s->OnPointerUp();
            if (EventTrigger* t = ActiveTrigger(h); t && CanFire(h)) t->Fire(EventTriggerType::PointerUp);
        }
    }
    if (p->dragging) {
        // Converts pixels to layout units and flips the sign: a delta of -30 at 2 pixels per unit
        // gives Drag(15).
        if (ScrollRect* s = p->scroll.Get()) s->Drag(-deltaPixels.y / Screen::PixelsPerUnit());
        return;
    }
    // Sliding off removes only the pressed look. The press is kept, so coming back restores the
    // look and a release there still clicks.
    if (GameObject* h = p->press.Get())
        if (Selectable* s = ActiveSelectable(h)) s->SetPressedLook(CanFire(h) && TopHandler(canvas) == h);
}

void EventSystem::Release(int finger, Vec2 canvas, bool canceled) {
    Pointer* found = Find(finger);
    if (!found) return;
    // Copied and erased before any callback, since a callback that changes the list would leave
    // found dangling.
    Pointer p = *found;
    std::erase_if(m_pointers, [finger](const Pointer& q) { return q.finger == finger; });
    GameObject* h = p.press.Get();
    if (p.dragging || !h) return;
    Selectable* s = ActiveSelectable(h);
    // Runs before the CanFire test, so a control disabled while held is still let go.
    if (s) s->OnPointerUp();
    if (!CanFire(h)) return;
    EventTrigger* t = ActiveTrigger(h);
    if (t) t->Fire(EventTriggerType::PointerUp);
    // A cancelled touch, or one that ends over something else, gets its pointer-up but no click.
    if (canceled || TopHandler(canvas) != h) return;
    // The pointer-up entries may have changed things; look again before clicking.
    if (!p.press.Get() || !CanFire(h)) return;
    if (Selectable* s2 = ActiveSelectable(h)) s2->OnPointerClick();
    // The click itself may have destroyed the object, so the handle is asked before h is used
    // again.
    if (p.press.Get())
        if (EventTrigger* t2 = ActiveTrigger(h)) t2->Fire(EventTriggerType::PointerClick);
}

} // namespace eng
