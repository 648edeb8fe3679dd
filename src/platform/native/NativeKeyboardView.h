#pragma once
// The bar of an open NativeKeyboard: feeds it each frame's typed text and the
// back key, shows what it holds, and goes away when it is done. It stands on
// a banner shown at the bottom edge rather than under it.
#include "platform/scene/Component.h"

#include <memory>

namespace eng {

class NativeKeyboard;
class RectTransform;
class Text;
class World;

class NativeKeyboardView final : public Behaviour {
public:
    static constexpr int kSortOrder = 5100;

    /// Builds the bar as a root object of the world.
    static NativeKeyboardView* Show(World& world, std::shared_ptr<NativeKeyboard> keyboard);

    void Update() override;

private:
    void Refresh();
    void KeepClearOfBanner();

    std::shared_ptr<NativeKeyboard> m_keyboard;
    Handle<RectTransform> m_bar;
    Handle<Text> m_label;
};

} // namespace eng
