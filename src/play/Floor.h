#pragma once
// The floor slab (tag "Floor"): opens its cup to a ball rising through it,
// draws the red failure bar, lets the side pieces fall and rebuilds them.
#include "platform/anim/Routine.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class Floor final : public eng::Behaviour, public eng::PhysicsListener {
public:
    using Objects = std::vector<eng::Handle<eng::GameObject>>;

    Objects CupCollidersBox;
    Objects CupCollidersCircle;
    eng::Handle<eng::GameObject> LeftFallFloorGroup;
    eng::Handle<eng::GameObject> RightFallFloorGroup;
    Objects LeftFallFloor;
    Objects RightFallFloor;
    /// Template of the red bar.
    eng::TemplateRef RedBar;

    /// A red bar under the slab at the ball's x; it grows, waits 1 s and fades.
    void CreateRedBar(eng::GameObject* ball);
    void CreateRedBar2(float x);
    /// Side pieces drop 8 world units, last to first, 0.05 s apart while on screen.
    eng::Routine leftFloorFall();
    eng::Routine rightFloorFall();
    /// Both sides back at the slab's height, sliding in from 3 units outside.
    eng::Routine Rebuld();

    /// An edge floor's shelf on the screen in use, in world units: the slab
    /// ends one cup width inside the screen edge, so a cup at the end of its
    /// sweep stands wholly on the side pieces (and falls once they are gone,
    /// having left the shelf), and the pieces fill that cup width up to the
    /// edge, so a missing side shows as a gap.
    struct EdgeShelf {
        float slabHalf = 0;   ///< half the slab's width
        float pieceWidth = 0; ///< each side piece
    };
    static EdgeShelf EdgeShelfFor(float screenAspect, float cupWidthLayout, size_t piecesASide);
    /// Sizes this slab and its side pieces as an edge floor's (EdgeShelfFor).
    void FitEdge(float cupWidthLayout);

    /// Enables or disables the colliders of this floor's cup (both lists).
    static void SetCupColliders(const Objects& boxes, const Objects& circles, bool enabled);

    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

private:
    eng::Routine SideFall(const Objects& pieces, bool left);
    eng::Routine RedBarAni(eng::Handle<eng::GameObject> bar, float scaleX, float grow);
};
