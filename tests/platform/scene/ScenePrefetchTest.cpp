/*
 * Checks the prefetch, which parses a scene and the templates it places, at any depth, and hands
 * each parsed document out once. The fixture writes small scenes to a temporary folder; Start
 * names that folder and a scene, and the results are seen through Take or through
 * SceneLoader::Load. Prefetch and assets root are both static state, so TearDown stops the one and
 * puts the other back.
 */
#include "platform/scene/ScenePrefetch.h"

#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

// A layout that places a good template, one that does not parse and one
// that is missing; the good one places another.
struct PrefetchFixture : ::testing::Test {
    test::TempDir dir;

    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes/t");
        Write("A", R"({"objects": [{"name": "Root", "children": [{"template": "t/Good"}, {"template": "t/Bad"},
                                                                 {"template": "t/Missing"}]}]})");
        Write("t/Good", R"({"objects": [{"name": "Good", "children": [{"template": "t/Leaf"}]}]})");
        Write("t/Leaf", R"({"objects": [{"name": "Leaf"}]})");
        // The text breaks off after a key, so the file can be read but not parsed; t/Missing is
        // never written, which gives the second kind of failure.
        Write("t/Bad", R"({"objects": [{"name": )");
        SceneLoader::SetAssetsRoot(dir.Path().string());
    }
    void TearDown() override {
        // Comes before the fixture's temporary folder is removed, so no prefetch is left running
        // on it.
        ScenePrefetch::Stop();
        SceneLoader::SetAssetsRoot(std::string(TAMBLO_SOURCE_DIR) + "/assets");
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / ("scenes/" + name + ".json")) << text;
    }
};

} // namespace

TEST_F(PrefetchFixture, HandsOutEachParsedDocumentOnceAndNothingItWasNotAsked) {
    ScenePrefetch::Start(dir.Path().string(), "A");
    struct Row {
        const char* name;
        bool parsed;
    } rows[] = {
        {"A", true},          {"t/Good", true},    {"t/Leaf", true},  // placed two levels down
        {"t/Bad", false},     {"t/Missing", false},                   // failed there: SceneLoader tells why
        {"A", false},                                                  // handed out already
        {"Unasked", false},
    };
    // Row order matters: the first A takes the document, so the second finds none.
    for (const Row& r : rows) EXPECT_EQ(ScenePrefetch::Take(r.name) != nullptr, r.parsed) << r.name;
}

TEST_F(PrefetchFixture, TheLoaderBuildsTheSameAndLogsWhatFailedThere) {
    ScenePrefetch::Start(dir.Path().string(), "A");
    LogCapture log;
    World world;
    SceneLoader::Result result = SceneLoader::Load(world, "A");
    ASSERT_EQ(result.roots.size(), 1u);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_NE(result.errors[0].find("t/Bad"), std::string::npos) << result.errors[0];
    EXPECT_NE(result.errors[0].find("is not valid JSON"), std::string::npos) << result.errors[0];
    EXPECT_NE(result.errors[1].find("t/Missing"), std::string::npos) << result.errors[1];
    EXPECT_TRUE(log.Contains("scene \"t/Bad\" is not valid JSON"));
    EXPECT_TRUE(log.Contains("scene \"t/Missing\" cannot be read"));
    GameObject* root = result.roots[0];
    // A lower bound, because the test leaves open whether a failed placement leaves a child
    // behind; only the first child is examined.
    ASSERT_GE(root->Children().size(), 1u);
    EXPECT_EQ(root->Child(0)->name, "Good");
    ASSERT_EQ(root->Child(0)->Children().size(), 1u);
    EXPECT_EQ(root->Child(0)->Child(0)->name, "Leaf");
}

} // namespace eng
