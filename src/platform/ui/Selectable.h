#pragma once
// Base of the pressable controls (buttons, input fields): the interactable
// switch and a colour tint of the target graphic by state. A control is
// interactable only while its own switch and every enclosing CanvasGroup
// allow it; a control that is not still takes (and swallows) presses.
#include "platform/Math.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string_view>

namespace eng {

class Graphic;

class Selectable : public Behaviour {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    /// tinted by state; the Graphic on the same object when not set
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    /// tint multipliers, 0..1 channels
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    /// The switch, the object's state and the enclosing groups together.
    bool IsInteractable() const;
    /// Held down by a finger that is still over it.
    bool IsPressed() const { return m_pressed; }
    /// The multiplier for the target graphic in the current state.
    Color CurrentTint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::optional<Transition> TransitionFromName(std::string_view name);

protected:
    friend class EventSystem;
    /// Event system steps; the base keeps the pressed look.
    virtual void OnPointerDown() { m_pressed = true; }
    virtual void OnPointerUp() { m_pressed = false; }
    /// Press and release over this control, while interactable.
    virtual void OnPointerClick() {}
    void SetPressedLook(bool pressed) { m_pressed = pressed; }

public:
    /// Makes targetGraphic follow this control's tint (done on enable; call
    /// again after changing targetGraphic while enabled).
    void RelinkTarget();

private:
    bool m_pressed = false;
};

} // namespace eng
