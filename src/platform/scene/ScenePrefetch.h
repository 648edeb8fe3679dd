#pragma once
// Parses a layout and every template it places on a thread of its own, while
// the boot opens the devices and the preferences, or while the splash plays
// before the game scene is activated; the scene's build then
// takes each document as it gets to it, waiting only for one still being
// parsed. Nothing is logged here: a document that fails is parsed again by
// SceneLoader, which tells why.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace eng {

class ScenePrefetch {
public:
    /// Starts parsing `scene` ("Game") and its templates from `root`/scenes/.
    /// One prefetch at a time; a second Start stops the first.
    static void Start(const std::string& root, const std::string& scene);
    /// The parsed document of `name` if the prefetch has it or is about to
    /// (then this waits); null otherwise, or when it did not parse. Each
    /// document is handed out once.
    static std::unique_ptr<nlohmann::json> Take(const std::string& name);
    /// Waits for the thread and drops what nobody took.
    static void Stop();
};

} // namespace eng
