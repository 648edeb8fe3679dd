/*
 * Drives the shared board from one program-wide list of owner tokens: Show adds a token and fades
 * in, Hide removes it and fades out once the list is empty. The list is not kept per board.
 */
#include "ui/Dimmer.h"

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

#include <algorithm>
#include <vector>

using namespace eng;

namespace {
std::vector<const void*>& Owners() {
    static std::vector<const void*> owners;
    return owners;
}
} // namespace

void Dimmer::Show(GameObject* board, const void* owner, ShowDef def) {
    auto& owners = Owners();
    // An owner is listed once however often it shows, so a single Hide releases it. It is listed
    // even when there is no board.
    if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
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
    auto& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
    if (board && owners.empty()) {
        if (auto* image = board->GetComponent<Image>()) {
            Handle<GameObject> b(board);
            Tween::Fade(image, 0, {.duration = def.duration, .ease = def.ease, .onComplete = [b] {
                                       // Asked again when the fade ends, because a new owner may
                                       // have come in meanwhile.
                                       if (GameObject* o = b.Get(); o && Owners().empty()) o->SetActive(false);
                                   }});
        } else {
            board->SetActive(false);
        }
    }
    if (!def.onDone) return;
    // The delay runs on the parent, out of reach of Show's Kill on the board. Without a board,
    // onDone runs before Hide returns.
    GameObject* host = board ? (board->Parent() ? board->Parent() : board) : nullptr;
    if (host) Tween::DelayedCall(host, def.duration, std::move(def.onDone));
    else def.onDone();
}

bool Dimmer::HeldBy(const void* owner) {
    auto& owners = Owners();
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}
bool Dimmer::Held() { return !Owners().empty(); }
void Dimmer::Reset() { Owners().clear(); }
