#pragma once
// Components attach to a scene object. Behaviours get the lifecycle steps
// (creation, enable, first frame, per frame, disable, destroy) and own the
// routines started on them.
#include "platform/scene/Object.h"

#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_owner; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Registered type name (set by the component registry), else empty.
    const std::string& TypeName() const { return m_typeName; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentRegistry;

    GameObject* m_owner = nullptr;
    std::string m_typeName;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;       ///< last known isActiveAndEnabled, for enable/disable edges
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyQueued = false;
    size_t m_updateIndex = 0;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Runs the routine's first step now, up to its first wait. Routines end
    /// when this object is deactivated or destroyed. Returns an empty handle
    /// (and logs) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string name, Routine routine);
    /// Stops only routines started by that name on this behaviour.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;
};

} // namespace eng
