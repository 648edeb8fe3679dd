#pragma once
// Where the game's assets/ folder (scenes, art, anim, resources) is. The
// first of these wins:
// 1. $TAMBLO_ASSETS when set: a developer's or a test's choice, taken as given;
// 2. "assets" beside the running program when it is there: an installed game;
// 3. the source tree's assets/, compiled in: a build tree run in place.
#include <filesystem>
#include <string>

namespace eng {

struct AssetsSearchDef {
    /// the value of $TAMBLO_ASSETS; empty when unset
    std::string env;
    /// the running program's folder; empty when unknown
    std::filesystem::path programDir;
    /// the source tree the program was built from
    std::filesystem::path sourceTree;
};

class AssetsFolder {
public:
    /// The folder the rule above picks for `def`.
    static std::string Find(const AssetsSearchDef& def);
    /// The folder of this process: the rule over its environment, its
    /// program's place and the tree it was built from (read on each call).
    static std::string Default();
};

} // namespace eng
