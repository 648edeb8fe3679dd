#pragma once
// A push button. A click is a press and a release over the same button
// (anywhere within it); a press that slides off and ends elsewhere does not
// click. While not interactable it takes presses and does nothing.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Button final : public Selectable {
public:
    Button() { onClick.SetName("Button.onClick"); }

    UiEvent<> onClick;

    /// Clicks from code (the script runner's "press"): runs onClick when
    /// interactable and active; returns whether it ran.
    bool Click();

private:
    void OnPointerClick() override { Click(); }
};

} // namespace eng
