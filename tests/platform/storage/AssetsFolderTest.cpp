#include "platform/storage/AssetsFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace eng {
namespace {

// The three places in their order, each where the ones before it are
// missing, over a program folder with and without assets beside it.
TEST(AssetsFolder, TakesTheVariableThenBesideTheProgramThenTheSourceTree) {
    test::TempDir dir;
    const auto installed = dir / "installed", bare = dir / "bare", odd = dir / "odd", source = dir / "source";
    std::filesystem::create_directories(installed / "assets");
    std::filesystem::create_directories(bare);
    std::filesystem::create_directories(odd);
    std::ofstream(odd / "assets") << "a file, not a folder";
    struct Case {
        const char* what;
        std::string env;
        std::filesystem::path programDir;
        std::filesystem::path want;
    };
    const Case cases[] = {
        {"the variable wins over an installed game", "/chosen/assets", installed, "/chosen/assets"},
        {"the variable is taken as given", "/no/such/assets", bare, "/no/such/assets"},
        {"an installed game", "", installed, installed / "assets"},
        {"a build tree", "", bare, source / "assets"},
        {"a file named assets is not the folder", "", odd, source / "assets"},
        {"no program folder known", "", {}, source / "assets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetsFolder::Find({.env = c.env, .programDir = c.programDir, .sourceTree = source}), c.want.string())
            << c.what;
}

// The tests run from the build tree, where no assets lie beside the program.
TEST(AssetsFolder, ThisProcessReadsItsVariableOnEachCall) {
    const char* old = std::getenv("TAMBLO_ASSETS");
    const std::string saved = old ? old : "";
    setenv("TAMBLO_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(AssetsFolder::Default(), "/somewhere/assets");
    setenv("TAMBLO_ASSETS", "", 1);
    EXPECT_EQ(AssetsFolder::Default(), std::string(TAMBLO_SOURCE_DIR) + "/assets") << "empty is unset";
    unsetenv("TAMBLO_ASSETS");
    EXPECT_EQ(AssetsFolder::Default(), std::string(TAMBLO_SOURCE_DIR) + "/assets");
    if (old) setenv("TAMBLO_ASSETS", saved.c_str(), 1);
}

} // namespace
} // namespace eng
