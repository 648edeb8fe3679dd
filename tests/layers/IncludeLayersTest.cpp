// The folders of src/ stand in layers, and the includes hold them: the
// platform knows no game folder; only the platform speaks to the libraries
// it wraps; a plugin knows nothing of play, endless mode, the menus or the
// bot; and no game folder uses the bot, which sits on top of the game.
// Each broken rule is reported with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* what;
    /// folders of src/ (with a slash) the rule applies to; empty: every file but those in `except`
    std::vector<std::string> in;
    std::vector<std::string> except;
    /// what an included name must not start with
    std::vector<std::string> forbidden;
};

const std::vector<std::string> kGameFolders = {"Technologies/", "core/", "levels/", "play/", "endless/", "ui/",
                                                "bot/",          "app/"};
// The libraries the platform wraps (nlohmann's JSON is a plain value type used everywhere).
const std::vector<std::string> kWrapped = {"SDL",     "box2d/",  "curl/",   "sqlite3", "pugixml",
                                           "stb_",    "httplib", "dlfcn.h"};

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"the platform includes a game folder", {"platform/"}, {}, kGameFolders},
        {"a file outside the platform includes a library the platform wraps", {}, {"platform/"}, kWrapped},
        {"a plugin includes play, endless mode, the menus or the bot", {"Technologies/"}, {}, {"play/", "endless/", "ui/", "bot/"}},
        {"a game folder includes the bot", {"Technologies/", "core/", "levels/", "play/", "endless/", "ui/"}, {}, {"bot/"}},
    };
    return rules;
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

bool Applies(const Rule& rule, const std::string& path) {
    if (!rule.in.empty()) return StartsWithAny(path, rule.in);
    return !StartsWithAny(path, rule.except);
}

/// Every rule a file breaks, as "file:line: rule: #include ..." lines.
std::vector<std::string> Breaches(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string name = m[1];
            for (const Rule& rule : Rules())
                if (Applies(rule, rel) && StartsWithAny(name, rule.forbidden))
                    found.push_back(rel + ":" + std::to_string(number) + ": " + rule.what + ": " + line);
        }
    }
    return found;
}

TEST(IncludeLayers, EveryIncludeKeepsToItsLayer) {
    const fs::path src = fs::path(TAMBLO_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src / "platform")) << src;
    const std::vector<std::string> breaches = Breaches(src);
    std::string report;
    for (const auto& b : breaches) report += "  src/" + b + "\n";
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " includes cross their layer:\n" << report;
}

// The rules themselves, on a small tree of the test's own.
TEST(IncludeLayers, EachRuleNamesTheFileAndLine) {
    const fs::path root = fs::temp_directory_path() / ("tamblo-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    struct File {
        std::string path, text;
        bool breaks;
    };
    const std::vector<File> files = {
        {"platform/render/A.cpp", "#include <SDL.h>\n#include \"platform/Log.h\"\n", false},
        {"platform/render/B.cpp", "// x\n#include \"play/GlassBall.h\"\n", true},
        {"play/C.cpp", "#include \"platform/Log.h\"\n  #  include <SDL.h>\n", true},
        {"Technologies/TzAd/D.cpp", "#include \"core/GameScene.h\"\n#include \"ui/NoBlurCanvus.h\"\n", true},
        {"core/E.cpp", "#include \"bot/AutoPlayer.h\"\n", true},
        {"app/F.cpp", "#include \"bot/BotBoot.h\"\n#include \"core/GameBoot.h\"\n", false},
        {"ui/G.h", "#include <nlohmann/json.hpp>\n#include \"play/PlayLook.h\"\n", false},
    };
    for (const File& f : files) {
        fs::create_directories((root / f.path).parent_path());
        std::ofstream(root / f.path) << f.text;
    }
    const std::vector<std::string> breaches = Breaches(root);
    fs::remove_all(root);
    auto has = [&](const std::string& s) {
        for (const auto& b : breaches)
            if (b.rfind(s, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("platform/render/B.cpp:2: the platform includes a game folder"));
    EXPECT_TRUE(has("play/C.cpp:2: a file outside the platform includes a library the platform wraps"));
    EXPECT_TRUE(has("Technologies/TzAd/D.cpp:2: a plugin includes play, endless mode, the menus or the bot"));
    EXPECT_TRUE(has("core/E.cpp:1: a game folder includes the bot"));
    for (const File& f : files) {
        if (f.breaks) continue;
        EXPECT_FALSE(has(f.path + ":")) << f.path;
    }
    EXPECT_EQ(breaches.size(), 4u);
}

} // namespace
