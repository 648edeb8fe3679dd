#include "platform/scene/SceneManager.h"

#include "platform/HeapPolicy.h"
#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"

namespace eng {
namespace {
struct State {
    std::vector<std::string> build;
    std::string active;
    std::vector<AsyncSceneLoadPtr> loads;
};
State& S() {
    static State s;
    return s;
}

void Activate(World& world, AsyncSceneLoad& load) {
    std::vector<GameObject*> old(world.Roots().begin(), world.Roots().end());
    for (GameObject* r : old)
        if (!r->IsPersistent()) world.Destroy(r);
    auto result = SceneLoader::Load(world, load.scene);
    load.failed = result.roots.empty();
    load.progress = 1;
    load.isDone = true;
    S().active = load.scene;
    // The old scene is freed at the end of this frame, before the trim.
    HeapPolicy::TrimSoon();
}
} // namespace

void SceneManager::SetBuildList(std::vector<std::string> scenes) { S().build = std::move(scenes); }

std::string SceneManager::SceneAt(int buildIndex) {
    const auto& b = S().build;
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= b.size()) return {};
    return b[static_cast<size_t>(buildIndex)];
}

const std::string& SceneManager::ActiveScene() { return S().active; }

bool SceneManager::LoadScene(World& world, const std::string& name) {
    AsyncSceneLoad load{name};
    Activate(world, load);
    return !load.failed;
}

AsyncSceneLoadPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->scene = name;
    // Parsed on the worker from now on, with every template it places; the
    // next Update takes it from there, and the activation its templates.
    SceneLoader::Prefetch({name});
    S().loads.push_back(op);
    return op;
}

AsyncSceneLoadPtr SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = SceneAt(buildIndex);
    if (name.empty()) {
        Log::Error("LoadSceneAsync: no scene at build index " + std::to_string(buildIndex));
        auto op = std::make_shared<AsyncSceneLoad>();
        op->failed = op->isDone = true;
        return op;
    }
    return LoadSceneAsync(name);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->Parent()) root = root->Parent();
    root->SetPersistent(true);
}

void SceneManager::Update(World& world) {
    auto loads = S().loads;
    for (auto& op : loads) {
        if (op->isDone) continue;
        if (op->progress < 0.9f) {
            // The background part: the layout and its templates, parsed on
            // the worker; what it has not finished is waited for here, so
            // the activation builds without parsing.
            SceneLoader::FinishPrefetch();
            std::string error;
            if (!SceneLoader::Document(op->scene, &error)) {
                op->failed = op->isDone = true;
                continue;
            }
            op->progress = 0.9f;
            continue;
        }
        if (op->allowSceneActivation) Activate(world, *op);
    }
    auto& all = S().loads;
    all.erase(std::remove_if(all.begin(), all.end(), [](const AsyncSceneLoadPtr& p) { return p->isDone; }), all.end());
}

void SceneManager::Reset() {
    S().loads.clear();
    S().active.clear();
}

} // namespace eng
