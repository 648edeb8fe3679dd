#include "endless/Spring.h"

#include "platform/anim/Tween.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/World.h"

using namespace eng;

void Spring::shrink() {
    const TweenDef away{.duration = 0.5f, .ease = Ease::InBack};
    if (GameObject* b = Bubble.Get()) Tween::Scale(b, 0, away);
    if (auto* c = gameObject()->GetComponent<Collider2D>()) c->SetEnabled(false);
    Tween::Scale(gameObject(), 0, away);
    Handle<GameObject> gift(gameObject());
    auto dropHolder = [gift] {
        GameObject* g = gift.Get();
        if (g && g->Parent()) g->world()->Destroy(g->Parent());
    };
    GameObject* balloon = BalloonImage[0].Get();
    if (!balloon) {
        dropHolder();
        return;
    }
    TweenDef last = away;
    last.onComplete = dropHolder;
    Tween::Scale(balloon, 0, last);
}
