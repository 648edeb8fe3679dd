#pragma once
// A scene object: name, tag, active flag, transform, children in sibling
// (draw) order and components. Created and owned by the World; destroyed at
// the end of the frame in which Destroy was asked.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag;
    Transform transform{this};
    int layer = 0;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    /// Runs enable or disable steps of the subtree; deactivation ends its routines.
    void SetActive(bool active);

    GameObject* Parent() const { return m_parent; }
    /// Moves under a new parent (null = scene root), last in sibling order.
    /// worldPositionStays keeps the world position, rotation and scale.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return m_children; }
    GameObject* Child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    /// Finds a descendant by a relative path "a/b/c" (names), inactive ones included.
    GameObject* Find(std::string_view path) const;
    /// Depth-first search of the subtree (self excluded) by name.
    GameObject* FindDeep(std::string_view name) const;
    /// Slash-separated path from the scene root, e.g. "/Canvas/Home/Play".
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentRaw(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (!c->m_destroyQueued)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit([&](GameObject* o) {
            if (found || (!includeInactive && !o->activeInHierarchy())) return;
            found = o->GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit([&](GameObject* o) {
            if (!includeInactive && !o->activeInHierarchy()) return;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Self then descendants, depth first in sibling order.
    void Visit(const std::function<void(GameObject*)>& fn) const;

    bool IsDestroyQueued() const { return m_destroyQueued; }
    /// A root marked so survives the change of scene (SceneManager).
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }
    World* world() const { return m_world; }

private:
    friend class World;
    GameObject(World* world, std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool wasActive);

    World* m_world;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_destroyQueued = false;
    bool m_persistent = false;
};

} // namespace eng
