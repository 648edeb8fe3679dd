#pragma once
// The full-screen dimmer (NoBlurCanvus::BlandBoard) is shared by every
// overlay. Each overlay shows and hides it under its own owner token: a hide
// only fades the board and switches it off when no other owner still holds
// it, so an overlay that closes late never turns off another one's dimmer. A
// hide's completion is a delayed call on the board's parent, so a later show
// (which cancels the board's fades) never drops it.
#include "platform/Math.h"
#include "platform/anim/Ease.h"

#include <functional>

namespace eng {
class GameObject;
}

class Dimmer {
public:
    struct ShowDef {
        /// colour the board takes at once (its alpha is where the fade starts)
        eng::Color from{0, 0, 0, 0};
        /// alpha faded to, 0..1
        float toAlpha = 0.7f;
        /// seconds
        float duration = 0.2f;
        eng::Ease ease = eng::Ease::InOutSine;
    };
    struct HideDef {
        /// seconds
        float duration = 0.2f;
        eng::Ease ease = eng::Ease::InOutSine;
        /// runs when the fade would have ended, whether or not the board went off
        std::function<void()> onDone;
    };

    /// Activates the board for `owner`, sets its colour and fades it in.
    static void Show(eng::GameObject* board, const void* owner, ShowDef def);
    /// Releases `owner`; fades the board out and switches it off only when no
    /// owner is left.
    static void Hide(eng::GameObject* board, const void* owner, HideDef def);
    static bool HeldBy(const void* owner);
    static bool Held();
    /// Forgets every owner (a new world in tests).
    static void Reset();
};
