/*
 * Makes the object's circle collider solid when something tagged GlassBall leaves it; other
 * colliders are ignored.
 */
#include "play/TitleText.h"

#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"

void TitleText::OnTriggerExit2D(const eng::Collider2DRef& other) {
    if (!other.CompareTag("GlassBall")) return;
    if (auto* c = gameObject()->GetComponent<eng::CircleCollider2D>()) c->SetTrigger(false);
}
