/*
 * Checks that layouts can be parsed ahead of use and handed over later. Each test writes two small
 * assets folders to the temp directory and points the scene loader at the first. Most go through
 * the loader's static calls: prefetch, wait for it to finish, then ask for the document; the last
 * uses a prefetcher directly. Waiting comes before any count, since the counts describe finished
 * work.
 */
#include "platform/scene/LayoutPrefetcher.h"

#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace eng;

namespace {

// Two assets folders whose layouts share names and differ in content.
struct TwoFolders : ::testing::Test {
    // One folder per test: ctest runs the tests of this file side by side.
    std::filesystem::path base = std::filesystem::temp_directory_path() /
                                 (std::string("tamblo-prefetch-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Both are built from the base path, which has to be declared above them because members are
    // initialised in order.
    std::string a = (base / "a").string(), b = (base / "b").string();

    // A name may contain a slash, as in templates/Cup, so the parent folders are made first. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // anything reads it.
    void Write(const std::string& root, const std::string& name, const std::string& text) {
        std::filesystem::path p = std::filesystem::path(root) / "scenes" / (name + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Builds a layout whose single object carries the given name, which later tells which folder a
    // document came from. With a second argument the object gets one child that places that
    // template, so prefetching has something to follow.
    static std::string Named(const std::string& root, const std::string& placed = "") {
        std::string child = placed.empty() ? "" : R"(, "children": [ { "template": ")" + placed + R"(" } ])";
        return R"({ "objects": [ { "name": ")" + root + "\"" + child + " } ] }";
    }
    static std::string RootName(const nlohmann::json* doc) {
        // A missing document becomes a readable text, so a test fails on the comparison instead of
        // dereferencing null.
        return doc ? (*doc)["objects"][0]["name"].get<std::string>() : std::string("(none)");
    }
    void SetUp() override {
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(base);
        Write(a, "Floor", Named("FloorA", "templates/Cup"));
        Write(a, "templates/Cup", Named("CupA"));
        // Valid up to the point where it's cut off, so it can be opened but not parsed.
        Write(a, "Bad", "{ \"objects\": [ ");
        Write(b, "Floor", Named("FloorB"));
        SceneLoader::SetAssetsRoot(a);
    }
    void TearDown() override {
        // The root is static and outlives the test, so it's put back before the folders are
        // deleted.
        SceneLoader::SetAssetsRoot(std::string(TAMBLO_SOURCE_DIR) + "/assets");
        std::filesystem::remove_all(base);
    }
};

} // namespace

TEST_F(TwoFolders, ALayoutParsedAheadIsHandedOverWithTheTemplatesItPlaces) {
    SceneLoader::Prefetch({"Floor"});
    SceneLoader::FinishPrefetch();
    // One layout was asked for, but two are ready: the template it places was found while parsing
    // and followed.
    EXPECT_EQ(SceneLoader::PrefetchedNotTaken(), 2u);
    EXPECT_EQ(RootName(SceneLoader::Document("Floor")), "FloorA");
    EXPECT_EQ(RootName(SceneLoader::Document("templates/Cup")), "CupA");
    EXPECT_EQ(SceneLoader::PrefetchedNotTaken(), 0u);
    // Parsed once: a second prefetch of a cached layout queues nothing.
    SceneLoader::Prefetch({"Floor", "templates/Cup"});
    SceneLoader::FinishPrefetch();
    EXPECT_EQ(SceneLoader::PrefetchedNotTaken(), 0u);
}

TEST_F(TwoFolders, AChangeOfAssetsFolderDropsWhatWasParsedAhead) {
    SceneLoader::Prefetch({"Floor"});
    SceneLoader::FinishPrefetch();
    // Both folders have a Floor. If the one parsed ahead survived the change, the answer below
    // would be FloorA.
    SceneLoader::SetAssetsRoot(b);
    EXPECT_EQ(SceneLoader::PrefetchedNotTaken(), 0u);
    EXPECT_EQ(RootName(SceneLoader::Document("Floor")), "FloorB");
}

TEST_F(TwoFolders, ALayoutThatCannotBeReadIsReportedWhereItIsAskedFor) {
    LogCapture log;
    SceneLoader::Prefetch({"Bad", "Missing"});
    SceneLoader::FinishPrefetch();
    // Failed parses leave nothing to hand over. The error shows up when the document is asked for,
    // and then in both the log and the caller's string.
    EXPECT_EQ(SceneLoader::PrefetchedNotTaken(), 0u);
    EXPECT_FALSE(log.Contains("Bad")) << "prefetching is quiet";
    for (const char* name : {"Bad", "Missing"}) {
        std::string error;
        EXPECT_EQ(SceneLoader::Document(name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(log.Contains(std::string("scene \"") + name + "\"")) << name;
    }
}

TEST_F(TwoFolders, TakingALayoutStillQueuedLeavesItToTheCaller) {
    LayoutPrefetcher p;
    // Nothing queued, nothing handed over.
    EXPECT_EQ(p.Take("Floor"), nullptr);
    // Naming a layout twice yields one document: the first take gets it and the second gets null.
    p.Queue(a, {"Floor", "Floor"});
    p.Finish();
    // The taker owns the document from here on, so it can still be read after the prefetcher has
    // let go of it.
    auto doc = p.Take("Floor");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(RootName(doc.get()), "FloorA");
    // Taken once: the next ask parses for itself.
    EXPECT_EQ(p.Take("Floor"), nullptr);
    EXPECT_EQ(LayoutPrefetcher::PlacedTemplates(*doc), std::vector<std::string>{"templates/Cup"});
}
