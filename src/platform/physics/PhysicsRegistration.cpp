/*
 * Turns scene JSON into configured physics components. A reader starts from the component's
 * present settings, lets the data overwrite them in a local definition, and applies that to the
 * component. The enabled flag is handled last, once the other settings are in place. Unusable
 * material values and unknown body types are reported through the FieldReader, and reading then
 * goes on with the next field.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"

namespace eng {
namespace {
void ReadMaterial(FieldReader& f, PhysicsMaterial2D& out) {
    if (!f.Has("material")) return;
    const auto& m = f.Json()["material"];
    if (!m.is_object()) return f.Error("field \"material\": expected {\"friction\": x, \"bounciness\": y}");
    // Each key is judged alone: with {"friction": "x", "bounciness": 0.5} the friction error is
    // reported, friction keeps its value and bounciness still becomes 0.5.
    for (const char* key : {"friction", "bounciness"}) {
        if (!m.contains(key)) continue;
        if (!m[key].is_number()) {
            f.Error(std::string("field \"material.") + key + "\": expected a number");
            continue;
        }
        (std::string(key) == "friction" ? out.friction : out.bounciness) = m[key].get<float>();
    }
}

// Works for both collider definitions because they share these four member names; the shape's own
// field, radius or size, is read by the caller.
template <class Def>
void ReadCommon(FieldReader& f, Def& d) {
    f.Read("offset", d.offset);
    f.Read("isTrigger", d.isTrigger);
    f.Read("density", d.density);
    ReadMaterial(f, d.material);
}

void ReadEnabled(FieldReader& f, Component& c) {
    bool enabled = c.enabled();
    f.Read("enabled", enabled);
    c.SetEnabled(enabled);
}
} // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& rb, FieldReader& f) {
        Rigidbody2DDef d = rb.Def();
        if (f.Has("bodyType")) {
            std::string name;
            f.Read("bodyType", name);
            // An unknown name is reported and d.bodyType keeps the type the component already had.
            if (auto t = ParseBodyType(name)) d.bodyType = *t;
            else f.Error("field \"bodyType\": \"" + name + "\" is not Static, Kinematic or Dynamic");
        }
        f.Read("simulated", d.simulated);
        f.Read("gravityScale", d.gravityScale);
        f.Read("velocity", d.velocity);
        f.Read("angularVelocity", d.angularVelocity);
        f.Read("isBullet", d.isBullet);
        f.Read("fixedRotation", d.fixedRotation);
        f.Read("useAutoMass", d.useAutoMass);
        f.Read("mass", d.mass);
        f.Read("linearDrag", d.linearDrag);
        f.Read("angularDrag", d.angularDrag);
        // One call for the whole set, so a live body is placed and its mass refreshed once, after
        // all fields are known.
        rb.Configure(d);
        ReadEnabled(f, rb);
    });
    registry.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, FieldReader& f) {
        CircleCollider2DDef d{.radius = c.radius(), .offset = c.offset(), .isTrigger = c.isTrigger(),
                              .material = c.material(), .density = c.density()};
        f.Read("radius", d.radius);
        ReadCommon(f, d);
        c.SetRadius(d.radius);
        c.SetOffset(d.offset);
        c.SetTrigger(d.isTrigger);
        c.SetMaterial(d.material);
        c.SetDensity(d.density);
        ReadEnabled(f, c);
    });
    registry.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
        BoxCollider2DDef d{.size = c.size(), .offset = c.offset(), .isTrigger = c.isTrigger(),
                           .material = c.material(), .density = c.density()};
        f.Read("size", d.size);
        ReadCommon(f, d);
        c.SetSize(d.size);
        c.SetOffset(d.offset);
        c.SetTrigger(d.isTrigger);
        c.SetMaterial(d.material);
        c.SetDensity(d.density);
        ReadEnabled(f, c);
    });
}

} // namespace eng
