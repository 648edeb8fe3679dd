#pragma once
// Base of everything a canvas draws (images, texts). The colour's alpha
// fades the graphic; a raycast target takes presses, even at alpha 0, so an
// invisible full-screen image still catches (or blocks) them.
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class Selectable;

class Graphic : public Component {
public:
    /// tint with alpha, 0..1 channels
    Color color = Color::White();
    /// takes part in hit tests
    bool raycastTarget = true;

    /// The colour as drawn: color times the tint of a button that uses this graphic.
    Color DrawColor() const;

    /// A button or field tints this graphic while it is its target; null to stop.
    void SetTintSource(const Selectable* source);

private:
    Handle<Selectable> m_tintSource;
};

} // namespace eng
