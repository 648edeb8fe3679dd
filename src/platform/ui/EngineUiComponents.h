#pragma once
// Registers the UI and world-drawing components by type name, with binders
// whose JSON keys are the member names:
//   { "type": "Image", "sprite": "btn_round", "color": "#FFFFFFFF",
//     "fillMethod": "Radial360", "fillAmount": 0.5, "raycastTarget": true }
// Every one also reads "enabled". An object's "rect" becomes its
// RectTransform: "size" (or "sizeDelta"), "pivot", "anchorMin", "anchorMax",
// "anchor" (both at once), "stretch": true (anchors 0,0 to 1,1) and
// "anchored" (the position from the anchor point, set last).
#include "platform/scene/ComponentRegistry.h"

namespace eng {

void RegisterEngineUiComponents(ComponentRegistry& registry);

} // namespace eng
