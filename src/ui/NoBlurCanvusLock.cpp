// The locked-map overlay (dim, blur, lock picture and the locked map's title)
// and the title pop-up of an unlocked map. One title object serves both.
#include "ui/NoBlurCanvus.h"

#include "levels/Tuner.h"
#include "play/Bland.h"
#include "play/PlayDb.h"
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

// Brings the overlay in: dim and blur first, then 0.2 seconds later the lock and the title spring
// up together. The title then stays until unLockMap takes it away.
Routine NoBlurCanvus::LockMap() {
    if (GameObject* board = BlandBoard.Get()) {
        board->SetActive(true);
        if (auto* img = board->GetComponent<Image>()) Tween::Fade(img, 0.7f, {.duration = 0.2f, .ease = Ease::InOutSine});
    }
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
    Handle<GameObject> board = BlandBoard;
    if (GameObject* b = board.Get())
        if (auto* img = b->GetComponent<Image>()) Tween::Fade(img, 0, {.duration = 0.2f, .ease = Ease::InOutSine});
    if (GameObject* lock = BlockLock.Get())
        Tween::Scale(lock, 0.f, {.duration = 0.3f, .ease = Ease::InBack, .onComplete = [board] {
                                     if (GameObject* b = board.Get()) b->SetActive(false);
                                 }});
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

// Pops the title up for a change among unlocked maps. The 1.2 seconds cover the 0.6 second spring
// and another 0.6 at rest, then the title shrinks and is switched off.
Routine NoBlurCanvus::changeMapText() {
    GameObject* text = BlockText.Get();
    if (!text) co_return;
    text->SetActive(true);
    // Ends a shrink left by an earlier pop-up, whose completion would switch the title off again.
    Tween::Kill(text);
    Tween::MoveY(text, kBlockTextPopY, {.duration = 0.2f, .ease = Ease::OutSine});
    ShowTitle(text);
    Tween::Scale(text, Vec3{1, 1, 1}, {.duration = 0.6f, .ease = Ease::OutElastic});
    co_await WaitSeconds(1.2f);
    // Read again through the handle, as the object may have gone during the wait.
    if (GameObject* t = BlockText.Get()) Shrink(t);
}
