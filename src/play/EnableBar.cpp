/*
 * Switches the listed cup colliders on when the ball enters.
 */
#include "play/EnableBar.h"

void EnableBar::OnTriggerEnter2D(const eng::Collider2DRef& other) {
    if (other.CompareTag("GlassBall")) Floor::SetCupColliders(CupCollidersBox, CupCollidersCircle, true);
}
