#pragma once
// The single-instance base of the managers (TechMgr, GameMgr). T is the
// derived class and names itself with `static constexpr const char* ClassName`.
// Instance() finds the one live T in the world or creates an object "~" +
// ClassName for it; once a T has been destroyed it answers null for good, so
// nothing builds a fresh manager while the app shuts down.
#include "platform/Log.h"
#include "platform/scene/World.h"

#include <mutex>
#include <string>
#include <vector>

template <class T>
class Singleton : public eng::Behaviour {
public:
    /// The one T, created when there is none; null once a T was destroyed or without a world.
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> guard(_lock);
        if (T* cached = _instance.Get()) return cached;
        eng::World* world = eng::World::Current();
        if (!world) return nullptr;
        std::vector<T*> found;
        for (eng::GameObject* root : world->Roots())
            for (T* t : root->GetComponentsInChildren<T>()) found.push_back(t);
        if (found.size() > 1)
            eng::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                            "Reopenning the scene might fix it.");
        if (!found.empty()) {
            _instance = found.front();
            return found.front();
        }
        eng::GameObject* go = world->CreateObject(std::string("~") + T::ClassName);
        T* made = go->AddComponent<T>();
        _instance = made;
        return made;
    }

    /// The instance if one is known or in the world; never creates one.
    static T* Existing() {
        if (applicationIsQuitting) return nullptr;
        if (T* cached = _instance.Get()) return cached;
        eng::World* world = eng::World::Current();
        if (!world) return nullptr;
        for (eng::GameObject* root : world->Roots())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    /// Forgets the destroyed instance so that a new world (a test, a restarted
    /// game scene) can have its own.
    static void ResetForNewWorld() {
        std::lock_guard<std::mutex> guard(_lock);
        _instance.Reset();
        applicationIsQuitting = false;
    }

    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline eng::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
