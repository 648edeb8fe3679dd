/*
 * Keeps two panels sliding past in a continuous loop, brings World and the title into place, and
 * pulses the tap text. StartAni launches the other two routines, and OnViewDisable puts the
 * panels, World and the title back where those animations expect to start. The loop is stopped by
 * its routine name, while the pulse ends through the shared Stop flag, which it clears itself on
 * starting.
 */
#include "core/HomeScene.h"

#include "platform/anim/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"

namespace {
constexpr float kPanelWidth = 3055;

eng::Text* TextOf(eng::GameObject* o) { return o ? o->GetComponent<eng::Text>() : nullptr; }
} // namespace

void HomeScene::OnViewDisable() {
    StopRoutine("ColorRotate");
    // The slides are killed before the positions are set, or a running tween would move the panels
    // off them again.
    for (size_t i = 0; i < 2; ++i)
        if (eng::GameObject* c = Color(i)) eng::Tween::Kill(c);
    if (eng::GameObject* c = Color(0)) c->transform.localPosition = {0, 0, 0};
    if (eng::GameObject* c = Color(1)) c->transform.localPosition = {kPanelWidth, 0, 0};
    if (eng::GameObject* w = World.Get()) {
        eng::Vec3 p = w->transform.position();
        w->transform.SetPosition({20, p.y, p.z});
    }
    if (eng::GameObject* t = TitleText.Get()) t->transform.SetPosition({0, 14, t->transform.position().z});
}

eng::Routine HomeScene::StartAni() {
    co_await eng::EndOfFrame();
    StartRoutine("ColorRotate", ColorRotate());
    co_await eng::WaitSeconds(0.2f);
    if (eng::GameObject* w = World.Get()) eng::Tween::MoveX(w, 0, {.duration = 0.4f, .ease = eng::Ease::OutBack});
    // The drop is relative to where the title stands: from the 14 set by OnViewDisable it lands at
    // 4.5. Without that reset each new intro would end 9.5 lower.
    if (eng::GameObject* t = TitleText.Get())
        eng::Tween::MoveY(t, t->transform.position().y - 9.5f, {.duration = 0.6f, .ease = eng::Ease::OutBack});
    StartRoutine(TapTextAni());
}

eng::Routine HomeScene::ColorRotate() {
    co_await eng::EndOfFrame();
    // One pass has two legs. The panels start at 0 and 3055; after the first leg they stand at
    // -3055 and 0, and the first jumps to 3055. After the second they stand at 0 and -3055, and
    // the second jumps, which restores the starting layout.
    for (;;) {
        eng::GameObject* a = Color(0);
        eng::GameObject* b = Color(1);
        if (!a || !b) co_return;
        eng::Tween::LocalMoveX(a, -kPanelWidth, {.duration = colorFlowTime});
        eng::Tween::LocalMoveX(b, 0, {.duration = colorFlowTime});
        co_await eng::WaitSeconds(colorFlowTime);
        // Both panels are looked up again after each wait, because either may have gone while the
        // routine slept.
        if (!(a = Color(0)) || !(b = Color(1))) co_return;
        // The legs end in this frame's tween step, after this one: finish them
        // now so the panel is not pulled back by its old slide.
        eng::Tween::Kill(a, true);
        eng::Tween::Kill(b, true);
        // Re-entering from the right: its height comes from where it stands in the world.
        eng::Vec3 wa = a->transform.position();
        a->transform.localPosition.x = kPanelWidth;
        a->transform.SetPosition({a->transform.position().x, wa.y, wa.z});
        eng::Tween::LocalMoveX(a, 0, {.duration = colorFlowTime});
        eng::Tween::LocalMoveX(b, -kPanelWidth, {.duration = colorFlowTime});
        co_await eng::WaitSeconds(colorFlowTime);
        if (!(a = Color(0)) || !(b = Color(1))) co_return;
        eng::Tween::Kill(a, true);
        eng::Tween::Kill(b, true);
        // The height comes from the panel now in view, so the one re-entering lines up with it.
        eng::Vec3 wa2 = a->transform.position();
        b->transform.localPosition.x = kPanelWidth;
        b->transform.SetPosition({b->transform.position().x, wa2.y, wa2.z});
    }
}

eng::Routine HomeScene::TapTextAni() {
    Stop = false;
    co_await eng::WaitSeconds(1.5f);
    if (eng::Text* t = TextOf(TapText.Get()))
        eng::Tween::Fade(t, 0.5f, {.duration = 0.5f, .ease = eng::Ease::InOutSine});
    co_await eng::WaitSeconds(0.5f);
    for (;;) {
        eng::GameObject* go = TapText.Get();
        eng::Text* t = TextOf(go);
        if (!go || !t) co_return;
        // Stop is read once per beat, at normal size, so the fade-out can come up to a second
        // after the flag is set.
        if (Stop) {
            eng::Tween::Fade(t, 0, {.duration = 0.2f, .ease = eng::Ease::InOutSine});
            co_return;
        }
        eng::Tween::Scale(go, 1.1f, {.duration = 0.5f, .ease = eng::Ease::InOutSine});
        eng::Tween::Fade(t, 0.7f, {.duration = 0.5f, .ease = eng::Ease::InOutSine});
        co_await eng::WaitSeconds(0.5f);
        if (!(go = TapText.Get()) || !(t = TextOf(go))) co_return;
        eng::Tween::Scale(go, 1.0f, {.duration = 0.5f, .ease = eng::Ease::InOutSine});
        eng::Tween::Fade(t, 0.5f, {.duration = 0.5f, .ease = eng::Ease::InOutSine});
        co_await eng::WaitSeconds(0.5f);
    }
}
