#include "platform/ui/Graphic.h"

#include "platform/ui/Selectable.h"

namespace eng {

Color Graphic::DrawColor() const {
    const Selectable* s = m_tintSource.Get();
    // A control whose target moved on no longer tints this graphic.
    if (!s || !s->enabled() || s->targetGraphic.Get() != this) return color;
    return color * s->CurrentTint();
}

void Graphic::SetTintSource(const Selectable* source) { m_tintSource = Handle<Selectable>(source); }

} // namespace eng
