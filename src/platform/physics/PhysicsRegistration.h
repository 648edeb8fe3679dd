#pragma once
// Scene data names of the physics components:
//   {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":1}
//   {"type":"BoxCollider2D","size":[2,0.2],"isTrigger":true}
//   {"type":"CircleCollider2D","radius":0.3,"material":{"friction":0,"bounciness":0.5}}
namespace eng {

class ComponentRegistry;

/// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D with their fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace eng
