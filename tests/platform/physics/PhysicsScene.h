#pragma once
// Small physics scenes for the physics tests: a world with physics installed,
// builders for balls and boxes, and a listener that writes what it hears.
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

class ContactLog final : public eng::Behaviour, public eng::PhysicsListener {
public:
    std::vector<std::string> lines;
    std::vector<eng::Collision2D> collisions; ///< enters, in order
    std::vector<eng::Collision2D> exits;
    std::function<void(const eng::Collision2D&)> onCollisionEnter;
    std::function<void(const eng::Collider2DRef&)> onTriggerEnter;

    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        lines.push_back("CollisionEnter:" + c.tag());
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit2D(const eng::Collision2D& c) override {
        lines.push_back("CollisionExit:" + c.tag());
        exits.push_back(c);
    }
    void OnTriggerEnter2D(const eng::Collider2DRef& o) override {
        lines.push_back("TriggerEnter:" + o.tag());
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(const eng::Collider2DRef& o) override { lines.push_back("TriggerStay:" + o.tag()); }
    void OnTriggerExit2D(const eng::Collider2DRef& o) override { lines.push_back("TriggerExit:" + o.tag()); }

    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    /// Lines with runs of equal lines folded to one ("A", "B", "B" -> "A", "B").
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (out.empty() || out.back() != l) out.push_back(l);
        return out;
    }
};

struct PhysicsScene : ::testing::Test {
    eng::World world;
    eng::Physics* physics = &eng::Physics::Install(world);
    static constexpr float kDt = 0.02f;

    eng::GameObject* Object(const std::string& name, eng::Vec2 pos, const std::string& tag = {},
                            eng::GameObject* parent = nullptr) {
        eng::GameObject* o = world.CreateObject(name, parent);
        o->tag = tag.empty() ? name : tag;
        o->transform.localPosition = {pos.x, pos.y, 0};
        return o;
    }
    /// A dynamic ball with a listener.
    eng::GameObject* Ball(eng::Vec2 pos, float radius = 0.25f, eng::Rigidbody2DDef body = {},
                          const std::string& tag = "GlassBall") {
        eng::GameObject* o = Object("Ball", pos, tag);
        o->AddComponent<eng::Rigidbody2D>(body);
        o->AddComponent<eng::CircleCollider2D>(eng::CircleCollider2DDef{.radius = radius});
        o->AddComponent<ContactLog>();
        return o;
    }
    /// A box collider (static unless given a body), with a listener.
    eng::GameObject* Box(const std::string& tag, eng::Vec2 pos, eng::Vec2 size, bool trigger = false,
                         eng::GameObject* parent = nullptr) {
        eng::GameObject* o = Object(tag, pos, tag, parent);
        o->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2DDef{.size = size, .isTrigger = trigger});
        o->AddComponent<ContactLog>();
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) physics->Step(kDt);
    }
    /// Whole frames through the world (physics at its fixed rate, then destroys).
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    static ContactLog& Log(eng::GameObject* o) { return *o->GetComponent<ContactLog>(); }
    static eng::Rigidbody2D& Body(eng::GameObject* o) { return *o->GetComponent<eng::Rigidbody2D>(); }
};

inline std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += (s.empty() ? "" : ", ") + l;
    return s;
}

} // namespace physicstest
