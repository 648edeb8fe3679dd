/*
 * Flips each live row of a section, then notifies the panel through onToggled.
 */
#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"

void TzBackdoorTitleScript::OnTitleClick() {
    if (m_objs.empty()) return;
    for (auto& h : m_objs)
        if (eng::GameObject* o = h.Get()) o->SetActive(!o->activeSelf());
    if (onToggled) onToggled();
}
