// The locked-map overlay (dim, blur, lock picture and the locked map's title)
// and the title pop-up of an unlocked map. One title object serves both.
#include "ui/NoBlurCanvus.h"

#include "levels/Tuner.h"
#include "play/Bland.h"
#include "play/PlayDb.h"
#include "ui/Dimmer.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"

using namespace eng;

namespace {
void ShowTitle(GameObject* block) {
    int m = PlayGameDb().targetMapID;
    if (m < 0 || m >= Tuner::MapCount || !block) return;
    if (Text* t = block->GetComponentInChildren<Text>(true)) t->text = std::string(Tuner::MapTitleText[static_cast<size_t>(m)]);
}

void Shrink(GameObject* o) {
    Handle<GameObject> h(o);
    Tween::Scale(o, 0.f, {.duration = 0.3f, .ease = Ease::InBack, .onComplete = [h] {
                              if (GameObject* g = h.Get()) g->SetActive(false);
                          }});
}
} // namespace

Routine NoBlurCanvus::LockMap() {
    // The shared dimmer, held under the overlay's own owner; only its alpha changes.
    GameObject* board = BlandBoard.Get();
    Image* dim = board ? board->GetComponent<Image>() : nullptr;
    Dimmer::Show(board, &m_lockBlur, {.from = dim ? dim->color : Color{0, 0, 0, 0}, .toAlpha = 0.7f});
    Bland::Raise(&m_lockBlur);
    co_await WaitSeconds(0.2f);
    GameObject* text = BlockText.Get();
    if (text) text->SetActive(true);
    if (GameObject* lock = BlockLock.Get()) Tween::Scale(lock, Vec3{1, 1, 1}, {.duration = 0.6f, .ease = Ease::OutElastic});
    if (!text) co_return;
    Tween::Kill(text);
    ShowTitle(text);
    Tween::Scale(text, Vec3{1, 1, 1}, {.duration = 0.6f, .ease = Ease::OutElastic});
    Tween::MoveY(text, kBlockTextLockedY, {.duration = 0.2f, .ease = Ease::OutSine});
}

Routine NoBlurCanvus::unLockMap() {
    // Another overlay may hold the dimmer too: the release switches it off
    // only when none is left.
    Dimmer::Hide(BlandBoard.Get(), &m_lockBlur, {.duration = 0.2f});
    if (GameObject* lock = BlockLock.Get()) Tween::Scale(lock, 0.f, {.duration = 0.3f, .ease = Ease::InBack});
    GameObject* text = BlockText.Get();
    if (text) {
        Tween::Kill(text);
        Tween::MoveY(text, kBlockTextPopY, {.duration = 0.2f, .ease = Ease::OutSine});
        ShowTitle(text);
    }
    Bland::Lower(&m_lockBlur);
    co_await WaitSeconds(0.9f);
    if (GameObject* t = BlockText.Get()) Shrink(t);
}

Routine NoBlurCanvus::changeMapText() {
    GameObject* text = BlockText.Get();
    if (!text) co_return;
    text->SetActive(true);
    Tween::Kill(text);
    Tween::MoveY(text, kBlockTextPopY, {.duration = 0.2f, .ease = Ease::OutSine});
    ShowTitle(text);
    Tween::Scale(text, Vec3{1, 1, 1}, {.duration = 0.6f, .ease = Ease::OutElastic});
    co_await WaitSeconds(1.2f);
    if (GameObject* t = BlockText.Get()) Shrink(t);
}
