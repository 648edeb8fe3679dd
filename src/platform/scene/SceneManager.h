#pragma once
// Scenes by name or build index, loaded in the background with activation
// held back until asked for. Activating a scene destroys every root of the
// world that is not marked persistent (DontDestroyOnLoad) and builds the new
// layout in its place.
#include "platform/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AsyncSceneLoad {
    std::string scene;
    bool allowSceneActivation = true;
    float progress = 0; ///< 0.9 once loaded and waiting for activation, 1 when active
    bool isDone = false;
    bool failed = false;
};
using AsyncSceneLoadPtr = std::shared_ptr<AsyncSceneLoad>;

class SceneManager {
public:
    /// Scene names in build order (index 0 first).
    static void SetBuildList(std::vector<std::string> scenes);
    static std::string SceneAt(int buildIndex);
    static const std::string& ActiveScene();

    /// Replaces the scene at once (the first scene at start).
    static bool LoadScene(World& world, const std::string& name);
    /// Starts a background load: the layout and its templates are parsed on
    /// a worker until the next Update, which waits for what is left and
    /// advances the returned operation.
    static AsyncSceneLoadPtr LoadSceneAsync(const std::string& name);
    static AsyncSceneLoadPtr LoadSceneAsync(int buildIndex);
    /// Keeps the object's root across scene changes.
    static void DontDestroyOnLoad(GameObject* object);

    /// Once per frame, before the world steps.
    static void Update(World& world);
    static void Reset();
};

} // namespace eng
