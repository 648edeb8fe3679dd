#include "ui/Dimmer.h"

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace eng;

namespace {
/// Owners per board: a board goes off only when its own owners are gone, so
/// the home screen's tint and the shared dimmer never switch each other off.
std::map<const GameObject*, std::vector<const void*>>& Boards() {
    static std::map<const GameObject*, std::vector<const void*>> boards;
    return boards;
}

bool Holds(const std::vector<const void*>& owners, const void* owner) {
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}
} // namespace

void Dimmer::Show(GameObject* board, const void* owner, ShowDef def) {
    auto& owners = Boards()[board];
    if (!Holds(owners, owner)) owners.push_back(owner);
    if (!board) return;
    board->SetActive(true);
    auto* image = board->GetComponent<Image>();
    if (!image) return;
    // A fade-out still running for an owner that left would pull against this one.
    Tween::Kill(board);
    image->color = def.from;
    Tween::Fade(image, def.toAlpha, {.duration = def.duration, .ease = def.ease});
}

void Dimmer::Hide(GameObject* board, const void* owner, HideDef def) {
    auto& owners = Boards()[board];
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
    if (board && owners.empty()) {
        if (auto* image = board->GetComponent<Image>()) {
            Handle<GameObject> b(board);
            const GameObject* key = board;
            Tween::Fade(image, 0, {.duration = def.duration, .ease = def.ease, .onComplete = [b, key] {
                                       if (GameObject* o = b.Get(); o && !HeldOn(key)) o->SetActive(false);
                                   }});
        } else {
            board->SetActive(false);
        }
    }
    if (!def.onDone) return;
    GameObject* host = board ? (board->Parent() ? board->Parent() : board) : nullptr;
    if (host) Tween::DelayedCall(host, def.duration, std::move(def.onDone));
    else def.onDone();
}

bool Dimmer::HeldBy(const void* owner) {
    for (const auto& [board, owners] : Boards())
        if (Holds(owners, owner)) return true;
    return false;
}

bool Dimmer::Held() {
    for (const auto& [board, owners] : Boards())
        if (!owners.empty()) return true;
    return false;
}

bool Dimmer::HeldOn(const eng::GameObject* board) {
    auto it = Boards().find(board);
    return it != Boards().end() && !it->second.empty();
}

void Dimmer::Reset() { Boards().clear(); }
