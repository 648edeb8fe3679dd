#pragma once
// Builds object trees from the JSON layouts under assets/scenes/.
//
//   { "objects": [ { "name": "Canvas", "active": true, "tag": "", "pos": [0, 0], "rot": 0,
//                    "scale": [1, 1], "rect": { ... },
//                    "components": [ { "type": "Image", "sprite": "button" } ],
//                    "children": [ ... ] } ] }
//
// An object may instead say "template": "templates/Cup" to be built from
// that file (its "name", "pos", "active" then override the template's root).
// Creation steps of everything built run once the tree is complete and
// every reference is resolved.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {

class SceneLoader {
public:
    struct Result {
        std::vector<GameObject*> roots;
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };

    /// The assets/ folder layouts are read from: AssetsFolder::Default() until set.
    static std::string AssetsRoot();
    static void SetAssetsRoot(std::string root);

    /// A layout's objects become children of parent (roots when null).
    static Result Load(World& world, const std::string& name, GameObject* parent = nullptr);
    /// A copy of a template, its creation steps run inside the call.
    static GameObject* Instantiate(World& world, const TemplateRef& ref, GameObject* parent = nullptr);
    /// Builds from a document already in memory; file names it in errors.
    static Result Build(World& world, const nlohmann::json& doc, const std::string& file, GameObject* parent);

    /// Parsed layout by name ("Game", "templates/Cup"), cached; null (and logged) when unreadable.
    static const nlohmann::json* Document(const std::string& name, std::string* error = nullptr);
    /// Drops the parsed layouts, and those parsed or queued ahead.
    static void ClearCache();
    /// Starts parsing layouts on a worker ahead of their first use (and the
    /// templates they place); Document() takes them from there, waiting for
    /// one in hand. Layouts parsed already are skipped.
    static void Prefetch(const std::vector<std::string>& names);
    /// Waits until the worker has parsed all it was asked for (a scene load
    /// about to be taken in, tests).
    static void FinishPrefetch();
    /// Layouts parsed ahead and not yet asked for (tests).
    static size_t PrefetchedNotTaken();
};

} // namespace eng
