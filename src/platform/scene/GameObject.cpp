/*
 * Keeps the object tree consistent: active state, parent links, sibling order, lookup by name and
 * the attaching of components. An object is active in the hierarchy when it and all its ancestors
 * are active, so changes to a flag or a parent note the old state, make the change and let
 * RefreshActive compare. The World does the actual enabling and disabling, and holds the list of
 * root objects.
 */
#include "platform/scene/GameObject.h"

#include "platform/Log.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(World* world, std::string name_) : name(std::move(name_)), m_world(world) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Taken before the flag changes. Under an inactive parent both the old and the new state are
    // false, so no enable or disable steps run.
    bool was = activeInHierarchy();
    m_activeSelf = active;
    RefreshActive(was);
}

void GameObject::RefreshActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    // While a tree is being built the flags change without running any steps.
    if (m_world->m_constructionDepth > 0) return;
    if (now) m_world->ActivateSubtree(this);
    else m_world->DeactivateSubtree(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Starts at the new parent itself, so making an object its own parent is refused along with
    // any cycle.
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant");
            return;
        }
    }
    bool was = activeInHierarchy();
    Vec3 pos = transform.position();
    float rot = transform.rotation();
    Vec2 scale = transform.lossyScale();
    m_world->Detach(this);
    m_world->Adopt(this, parent);
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        // Divides out the new parent's world scale: a world scale of 2 under a parent of 4 becomes
        // a local scale of 0.5. A zero parent scale cannot be divided out, so the world scale is
        // used as it is.
        Vec2 ps = parent ? parent->transform.lossyScale() : Vec2{1, 1};
        transform.localScale.x = ps.x != 0 ? scale.x / ps.x : scale.x;
        transform.localScale.y = ps.y != 0 ? scale.y / ps.y : scale.y;
    }
    RefreshActive(was);
}

int GameObject::SiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // Clamping lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the first child with a matching name at each step and does not go back to try a namesake.
// Empty parts and "." are skipped, ".." climbs, and an empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->m_parent;
            continue;
        }
        const GameObject* next = nullptr;
        for (GameObject* c : cur->m_children)
            if (c->name == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(std::string_view n) const {
    for (GameObject* c : m_children) {
        if (c->name == n) return c;
        if (GameObject* f = c->FindDeep(n)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = "/" + name;
    for (const GameObject* o = m_parent; o; o = o->m_parent) p = "/" + o->name + p;
    return p;
}

void GameObject::Visit(const std::function<void(GameObject*)>& fn) const {
    fn(const_cast<GameObject*>(this));
    // Iterates over a copy, so the callback may add or move children without invalidating the
    // loop.
    std::vector<GameObject*> kids = m_children;
    for (GameObject* c : kids) c->Visit(fn);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_owner = this;
    m_components.push_back(std::move(c));
    m_world->Register(raw);
    if (m_world->m_constructionDepth == 0 && activeInHierarchy()) {
        raw->m_awoken = true;
        World::Guard("Awake", raw, [raw] { raw->Awake(); });
        // Read after Awake, so a component that disables itself there does not go live.
        if (raw->m_enabled) m_world->GoLive(raw);
    }
    return raw;
}

} // namespace eng
