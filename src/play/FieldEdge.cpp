/*
 * Puts the wall's centre half its width beyond the edge.
 */
#include "play/FieldEdge.h"

#include "levels/Tuner.h"
#include "platform/scene/GameObject.h"

void FieldEdge::Awake() {
    transform().localPosition.x = static_cast<float>(side) * (Tuner::screenAspect / 200 + halfWidth);
}
