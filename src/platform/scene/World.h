#pragma once
// The world: every scene object of the running game, the clock, the routine
// scheduler, the tweens, and the frame in its fixed order:
//   time, physics steps, UI input, first-frame and per-frame steps,
//   routines, tweens, render, end-of-frame routines, deferred destroys.
// Platform events are polled by the caller before Step.
#include "platform/Time.h"
#include "platform/anim/RoutineScheduler.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/GameObject.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world being run (one at a time).
    static World* Current();

    Clock clock;
    RoutineScheduler routines{clock};
    TweenManager tweens;

    /// Hooks the platform layers fill in; each runs at its place in the frame.
    std::function<void(float fixedDt)> onPhysicsStep;
    std::function<void()> onUiInput;
    std::function<void()> onRender;

    /// A new active object, last among its parent's children (or the roots).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// Queues the object (with its subtree) or component for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys everything now (scene change, shutdown).
    void Clear();

    const std::vector<GameObject*>& Roots() const { return m_roots; }
    /// Counts re-parentings (an object leaving its parent); caches of what
    /// lies above an object compare two readings.
    uint64_t HierarchyVersion() const { return m_hierarchyVersion; }
    /// "/A/B" from the roots (inactive included), or a bare name: the first
    /// active object of that name, depth first.
    GameObject* Find(std::string_view pathOrName) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    size_t ObjectCount() const { return m_objects.size(); }

    /// While a construction scope is open, added components get no lifecycle
    /// steps; closing the outermost scope runs creation and enable steps for
    /// everything built inside it, depth first.
    void BeginConstruction();
    void EndConstruction();

    /// One frame of dt seconds (unscaled).
    void Step(float dt);

    /// Calls fn, logging (with what) instead of letting an error escape.
    static void Guard(const char* what, const Component* c, const std::function<void()>& fn);
    /// The log line of a step that threw: component type, step and object path.
    static void LogThrow(const char* what, const Component* c, const std::exception& e);

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void Unregister(Component* c);
    void ActivateSubtree(GameObject* root);
    void DeactivateSubtree(GameObject* root);
    void GoLive(Component* c);
    void GoDead(Component* c);
    void RunStarts();
    void RunUpdates();
    void FlushDestroys();
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    void Detach(GameObject* o);
    void Adopt(GameObject* o, GameObject* parent);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    uint64_t m_hierarchyVersion = 1;
    std::vector<Component*> m_components; ///< update order (registration order); nulls compacted
    /// Beside m_components: started and live, so that the update walk skips
    /// switched-off components (passed floors) without reading each one.
    std::vector<uint8_t> m_updatable;
    void RefreshUpdatable(const Component* c);
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<GameObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    std::vector<GameObject*> m_constructed;
    int m_constructionDepth = 0;
    bool m_componentsDirty = false;
    double m_physicsAccumulator = 0;
};

/// Opens a construction scope for its lifetime.
class ConstructionScope {
public:
    explicit ConstructionScope(World& w) : m_w(w) { m_w.BeginConstruction(); }
    ~ConstructionScope() { m_w.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    World& m_w;
};

} // namespace eng
