/*
 * Runs the scene: it owns every object through m_objects, while root, child and component lists
 * hold plain pointers into that ownership. Step drives one frame, and construction scopes,
 * activation and destruction feed the queues it works off. A component moves through Awake,
 * OnEnable, Start and Update under the flags m_awoken, m_live and m_started, with m_updatable as a
 * quick copy of the last two. Destroy only queues; the removal happens in FlushDestroys, at the
 * end of Step or at the start of Clear. Because callbacks can change the scene while it is being
 * walked, walks that run them use handles, indices or swapped-out lists.
 */
#include "platform/scene/World.h"

#include "platform/Log.h"

#include <algorithm>
#include <unordered_set>

namespace eng {
namespace {
World* s_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
} // namespace

World::World() { s_current = this; }

World::~World() {
    // Clear runs while s_current is still set, so destroy callbacks can reach this world through
    // Current().
    Clear();
    // A newer world may have taken the slot in its constructor; it then stays current.
    if (s_current == this) s_current = nullptr;
}

World* World::Current() { return s_current; }

void World::Guard(const char* what, const Component* c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogThrow(what, c, e);
    }
}

void World::LogThrow(const char* what, const Component* c, const std::exception& e) {
    std::string who = c && !c->TypeName().empty() ? c->TypeName() : std::string("component");
    std::string where = c && c->gameObject() ? " on " + c->gameObject()->Path() : std::string();
    Log::Error(who + "." + what + where + ": " + e.what());
}

// The map takes ownership and the raw pointer doubles as its key. Inside a construction scope the
// object is also noted, so that EndConstruction can activate it.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    m_objects.emplace(raw, std::move(obj));
    Adopt(raw, parent);
    if (m_constructionDepth > 0) m_constructed.push_back(raw);
    return raw;
}

// Only links the object in; an object that already hangs somewhere must go through Detach first,
// or it would stand in two lists.
void World::Adopt(GameObject* o, GameObject* parent) {
    o->m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(o);
}

void World::Detach(GameObject* o) {
    ++m_hierarchyVersion;
    auto& list = o->m_parent ? o->m_parent->m_children : m_roots;
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
    o->m_parent = nullptr;
}

void World::BeginConstruction() { ++m_constructionDepth; }

// Only closing the outermost scope does work. An object is a top when its parent was not built in
// the same scope: with A and its child B built under an existing P, only A is activated here, and
// ActivateSubtree reaches B.
void World::EndConstruction() {
    if (m_constructionDepth == 0 || --m_constructionDepth > 0) return;
    std::vector<GameObject*> built;
    // Emptied before any callback runs, so a scope opened inside an Awake gathers its own objects
    // afresh.
    built.swap(m_constructed);
    std::unordered_set<const GameObject*> set(built.begin(), built.end());
    std::vector<Handle<GameObject>> tops;
    for (GameObject* o : built)
        if (!o->m_parent || !set.count(o->m_parent)) tops.emplace_back(o);
    for (auto& h : tops)
        if (GameObject* o = h.Get(); o && o->activeInHierarchy()) ActivateSubtree(o);
}

void World::Register(Component* c) {
    c->m_updateIndex = m_components.size();
    m_components.push_back(c);
    m_updatable.push_back(c->m_started && c->m_live);
}

// The slot is nulled, not erased, because RunUpdates may be walking the vector and other
// components' stored indices must stay right. A second call finds the slot no longer holding c and
// does nothing.
void World::Unregister(Component* c) {
    if (c->m_updateIndex < m_components.size() && m_components[c->m_updateIndex] == c) {
        m_components[c->m_updateIndex] = nullptr;
        m_updatable[c->m_updateIndex] = 0;
        m_componentsDirty = true;
    }
}

void World::RefreshUpdatable(const Component* c) {
    if (c->m_updateIndex < m_components.size() && m_components[c->m_updateIndex] == c)
        m_updatable[c->m_updateIndex] = c->m_started && c->m_live;
}

// The live flag is set before OnEnable, so a nested call returns at once. Start is not run here
// but queued, at most once at a time, for RunStarts.
void World::GoLive(Component* c) {
    if (c->m_live) return;
    c->m_live = true;
    RefreshUpdatable(c);
    Guard("OnEnable", c, [c] { c->OnEnable(); });
    if (!c->m_started && !c->m_startQueued) {
        c->m_startQueued = true;
        m_pendingStart.emplace_back(c);
    }
}

void World::GoDead(Component* c) {
    if (!c->m_live) return;
    c->m_live = false;
    RefreshUpdatable(c);
    Guard("OnDisable", c, [c] { c->OnDisable(); });
}

// Checks only the object's own switch, so the caller must know that everything above it is active.
// Components are walked by index because a callback may add more to the same object.
void World::ActivateSubtree(GameObject* o) {
    if (!o->m_activeSelf) return;
    Handle<GameObject> self(o);
    for (size_t i = 0; i < o->m_components.size(); ++i) {
        Component* c = o->m_components[i].get();
        if (c->m_destroyQueued) continue;
        if (!c->m_awoken) {
            c->m_awoken = true;
            Guard("Awake", c, [c] { c->Awake(); });
            if (!self || !o->activeInHierarchy()) return; // a creation step switched it off again
        }
        if (c->m_enabled) GoLive(c);
        if (!o->activeInHierarchy()) return;
    }
    // Children are copied as handles since their callbacks may destroy or move siblings; one that
    // has left this parent by its turn is skipped.
    std::vector<Handle<GameObject>> kids(o->m_children.begin(), o->m_children.end());
    for (auto& k : kids)
        if (GameObject* child = k.Get(); child && child->m_parent == o) ActivateSubtree(child);
}

void World::DeactivateSubtree(GameObject* o) {
    for (size_t i = 0; i < o->m_components.size(); ++i) {
        Component* c = o->m_components[i].get();
        GoDead(c);
        // GoDead returns early for a component that is already off, yet its routines must end too,
        // so they are stopped in either case.
        if (auto* b = dynamic_cast<Behaviour*>(c)) routines.StopAll(b);
    }
    std::vector<Handle<GameObject>> kids(o->m_children.begin(), o->m_children.end());
    for (auto& k : kids)
        if (GameObject* child = k.Get(); child && child->m_activeSelf) DeactivateSubtree(child);
}

// The queue is swapped out first, so anything queued by a Start here waits for the next frame.
void World::RunStarts() {
    std::vector<Handle<Component>> pending;
    pending.swap(m_pendingStart);
    for (auto& h : pending) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared before the live check, so a component switched off ahead of its Start can be
        // queued again by GoLive.
        c->m_startQueued = false;
        if (c->m_started || !c->m_live) continue;
        c->m_started = true;
        RefreshUpdatable(c);
        Guard("Start", c, [c] { c->Start(); });
    }
}

void World::RunUpdates() {
    // The count is fixed up front, so components registered during the walk are not visited in it.
    // The flag is read at each turn, so one switched off by an earlier Update is skipped in the
    // same frame.
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        if (!m_updatable[i]) continue;
        Component* c = m_components[i];
        // Guard's own try, without building a std::function per component per frame.
        try {
            c->Update();
        } catch (const std::exception& e) {
            LogThrow("Update", c, e);
        }
    }
    // Compaction waits until the walk is over. For example A, null, B becomes A, B, and B's index
    // drops from 2 to 1.
    if (m_componentsDirty) {
        m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
        m_updatable.resize(m_components.size());
        for (size_t i = 0; i < m_components.size(); ++i) {
            m_components[i]->m_updateIndex = i;
            m_updatable[i] = m_components[i]->m_started && m_components[i]->m_live;
        }
        m_componentsDirty = false;
    }
}

void World::Destroy(GameObject* o) {
    if (!o || o->m_destroyQueued) return;
    o->m_destroyQueued = true;
    m_destroyObjects.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->m_destroyQueued) return;
    c->m_destroyQueued = true;
    m_destroyComponents.emplace_back(c);
}

// Loops until both queues are empty, because an OnDestroy may queue more. Handles whose target has
// already gone with its owner are skipped.
void World::FlushDestroys() {
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(m_destroyComponents);
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyComponentNow(c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(m_destroyObjects);
        for (auto& h : objs)
            if (GameObject* o = h.Get()) DestroyNow(o);
    }
}

// OnDestroy is called only if Awake was. Removal from the owner's list comes last, as c is used up
// to that point.
void World::DestroyComponentNow(Component* c) {
    GameObject* o = c->m_owner;
    GoDead(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) routines.StopAll(b);
    if (c->m_awoken) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    Unregister(c);
    auto& list = o->m_components;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
}

// Works in three passes: switch the whole subtree off, run OnDestroy, then free. Thus no OnDestroy
// runs while a part of the subtree present at the start is still live.
void World::DestroyNow(GameObject* root) {
    std::vector<GameObject*> all;
    root->Visit([&](GameObject* o) { all.push_back(o); });
    for (GameObject* o : all) {
        // Marks the whole subtree so that a Destroy call from a callback on one of these objects
        // is ignored.
        o->m_destroyQueued = true;
        for (auto& c : o->m_components) {
            GoDead(c.get());
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines.StopAll(b);
        }
        tweens.KillAll(o);
    }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_awoken) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
        }
    // Destroy steps may have added children; take the subtree again.
    all.clear();
    root->Visit([&](GameObject* o) { all.push_back(o); });
    Detach(root);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->m_components) Unregister(c.get());
        // Repeated because a destroy step may have started new tweens on the object.
        tweens.KillAll(o);
        o->m_children.clear();
        m_objects.erase(o);
    }
}

void World::Clear() {
    // Queued destroys go first, then the roots from the back. DestroyNow detaches each root, which
    // is what ends the loop, and roots created by a destroy step are taken as well.
    FlushDestroys();
    while (!m_roots.empty()) DestroyNow(m_roots.back());
    m_pendingStart.clear();
    m_constructed.clear();
}

GameObject* World::Find(std::string_view path) const {
    // For "/A/B/C" the leading slash goes, first is "A" and rest is "B/C". Roots sharing a name
    // are tried in turn until one holds the rest.
    if (path.find('/') != std::string_view::npos) {
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* r : m_roots)
            if (r->name == first) {
                if (GameObject* f = r->Find(rest)) return f;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* r : m_roots) {
        r->Visit([&](GameObject* o) {
            // The visit runs on after a hit, so the check on found keeps the first match.
            if (!found && o->name == path && o->activeInHierarchy()) found = o;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : m_roots)
        r->Visit([&](GameObject* o) {
            if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
        });
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void World::Step(float dt) {
    clock.Advance(dt);
    if (onPhysicsStep) {
        m_physicsAccumulator += clock.deltaTime;
        int steps = 0;
        // Runs as many fixed steps as the saved-up time covers: with 0.02 s steps, a 0.05 s frame
        // gives two and carries about 0.01 s over. The tiny margin keeps rounding from putting off
        // a step that is due.
        while (m_physicsAccumulator + 1e-9 >= clock.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
            onPhysicsStep(clock.fixedDeltaTime);
            m_physicsAccumulator -= clock.fixedDeltaTime;
            ++steps;
        }
        // At the cap the backlog is dropped, so one slow frame does not burden the next ones: 0.5
        // s at 0.02 s runs 8 steps and discards the other 0.34 s.
        if (steps == kMaxPhysicsStepsPerFrame) m_physicsAccumulator = 0;
    }
    if (onUiInput) onUiInput();
    // Starts come before updates, so a component gets its first Update in the same frame as its
    // Start.
    RunStarts();
    RunUpdates();
    routines.ResumeFrame();
    tweens.Advance(clock.deltaTime, clock.unscaledDeltaTime);
    if (onRender) onRender();
    routines.ResumeEndOfFrame();
    FlushDestroys();
}

} // namespace eng
