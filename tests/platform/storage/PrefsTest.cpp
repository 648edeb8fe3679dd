/*
 * Tests the preferences store as its callers see it: reads and writes work on entries in memory,
 * and Save or the destructor carries the pending changes to the SQLite file. Opening a fresh Prefs
 * on the same path shows what is on disk, as opposed to what is only pending. Several stores may
 * share one file, each saving just its own changes, except that DeleteAll also clears what others
 * wrote. Changes stay pending through a failed save. The other cases cover numbers kept as text, a
 * damaged file, the data folder and a store without a file.
 */
#include "platform/storage/Prefs.h"

#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Def and FilePath lead to the same file, so a test can open several stores on it or reach it
// behind their backs through SQLite or raw bytes.
class PrefsOnDisk : public ::testing::Test {
protected:
    PrefsDef Def() const { return PrefsDef{.file = m_dir / Prefs::FileName}; }
    fs::path FilePath() const { return m_dir / Prefs::FileName; }

    void WriteRaw(std::string_view bytes) const {
        std::ofstream(FilePath(), std::ios::binary) << bytes;
    }
    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(m_dir.Path()))
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) found.push_back(e.path());
        return found;
    }

    test::TempDir m_dir;
};

TEST_F(PrefsOnDisk, WritesReadsAndDeletes) {
    Prefs p(Def());
    EXPECT_FALSE(p.HasKey("GameDb"));
    EXPECT_EQ(p.GetString("GameDb", "fallback"), "fallback");

    p.SetString("GameDb", "{\"GameLevel\":3}");
    p.SetString("TzStatsDb", "{}");
    // The second write replaces the first, and Keys lists the key once.
    p.SetString("GameDb", "{\"GameLevel\":4}");
    EXPECT_TRUE(p.HasKey("GameDb"));
    EXPECT_EQ(p.GetString("GameDb"), "{\"GameLevel\":4}");
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"GameDb", "TzStatsDb"}));

    p.DeleteKey("GameDb");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    p.DeleteKey("never-there");
    EXPECT_FALSE(p.HasKey("GameDb"));
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"TzStatsDb"}));

    p.DeleteAll();
    EXPECT_TRUE(p.Keys().empty());
    // The store is empty now, but the clearing itself still has to reach the file.
    EXPECT_TRUE(p.HasUnsavedChanges());
}

TEST_F(PrefsOnDisk, UnsavedWritesAreVisibleButReachTheFileOnlyAtSave) {
    Prefs writer(Def());
    writer.SetString("GameDb", "saved-game");
    EXPECT_EQ(writer.GetString("GameDb"), "saved-game");
    // The temporary store loads the file and is gone at the end of the statement. It has no
    // changes of its own, so its destructor does not disturb the file.
    EXPECT_FALSE(Prefs(Def()).HasKey("GameDb"));

    ASSERT_TRUE(writer.Save());
    EXPECT_FALSE(writer.HasUnsavedChanges());
    EXPECT_EQ(Prefs(Def()).GetString("GameDb"), "saved-game");
}

TEST_F(PrefsOnDisk, DeletionsReachTheFileOnlyAtSave) {
    {
        Prefs p(Def());
        p.SetString("a", "1");
        p.SetString("b", "2");
        ASSERT_TRUE(p.Save());
    }
    Prefs p(Def());
    p.DeleteKey("a");
    // p no longer has the entry, but the file does until p is saved.
    EXPECT_TRUE(Prefs(Def()).HasKey("a"));
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Prefs(Def()).Keys(), (std::vector<std::string>{"b"}));
}

TEST_F(PrefsOnDisk, DeleteAllClearsEveryOwnersEntriesThenKeepsLaterWrites) {
    Prefs mine(Def());
    mine.SetString("GameDb", "x");
    ASSERT_TRUE(mine.Save());
    {
        // Another connection adds an entry this store never saw.
        Prefs other(Def());
        other.SetString("TzRateUsDb", "y");
        ASSERT_TRUE(other.Save());
    }
    // mine was loaded before TzRateUsDb was written. Deleting only the keys it knows would leave
    // that entry in the file, so the clear has to cover the whole table.
    mine.DeleteAll();
    // Written after DeleteAll and saved together with it, so the clear must run first or this
    // entry would be lost.
    mine.SetString("GameDb", "fresh");
    ASSERT_TRUE(mine.Save());
    Prefs reopened(Def());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"GameDb"}));
    EXPECT_EQ(reopened.GetString("GameDb"), "fresh");
}

TEST_F(PrefsOnDisk, SaveWritesOnlyChangedEntries) {
    Prefs first(Def());
    // Both stores load the file while it is empty. If Save replaced the file with its own entries,
    // the second save would wipe out GameDb.
    Prefs second(Def());
    first.SetString("GameDb", "from first");
    second.SetString("TzStatsDb", "from second");
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(second.Save());
    Prefs reopened(Def());
    EXPECT_EQ(reopened.GetString("GameDb"), "from first");
    EXPECT_EQ(reopened.GetString("TzStatsDb"), "from second");
}

TEST_F(PrefsOnDisk, DestructionSavesPendingWrites) {
    {
        Prefs p(Def());
        // No Save follows, so only the destructor can bring this entry to the file.
        p.SetString("TzStatsDb", "pause state");
    }
    EXPECT_EQ(Prefs(Def()).GetString("TzStatsDb"), "pause state");
}

TEST_F(PrefsOnDisk, MovedStoreSavesOnce) {
    {
        Prefs p(Def());
        p.SetString("k", "v");
        // Both objects end with this scope, moved first and the emptied p after it. The destructor
        // of p must not undo what moved has saved.
        Prefs moved(std::move(p));
        EXPECT_EQ(moved.GetString("k"), "v");
    }
    EXPECT_EQ(Prefs(Def()).GetString("k"), "v");
}

TEST_F(PrefsOnDisk, NumbersRoundTripThroughTheFile) {
    const int ints[] = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Values that a short text form would lose, such as the sign of -0.0 and the smallest
    // denormal. A float cannot hold 16777217, so the array already contains 16777216, and that is
    // what has to come back.
    const float floats[] = {0.0f, -0.0f, 0.1f, -3.25f, 1e-30f, 16777217.0f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    {
        Prefs p(Def());
        for (size_t i = 0; i < std::size(ints); ++i) p.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(p.Save());
    }
    Prefs reopened(Def());
    // The default 7 is in neither array, so a lost entry cannot pass for a match.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reopened.GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float got = reopened.GetFloat("f" + std::to_string(i), 7);
        EXPECT_EQ(got, floats[i]) << "row " << i;
        // -0.0 and 0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << "row " << i;
    }
    EXPECT_EQ(reopened.GetInt("absent", 7), 7);
    EXPECT_EQ(reopened.GetFloat("absent", 7.5f), 7.5f);
}

TEST(PrefsNumbers, TextThatIsNotTheAskedNumberGivesTheDefaultAndAWarning) {
    struct Row { const char* stored; bool isInt; bool isFloat; };
    // The whole text has to be the number: a leading space, trailing letters and hex are refused.
    // 2.5 and 1e3 read only as floats, and so does 99999999999, which is beyond a 32-bit int.
    const Row rows[] = {
        {"12", true, true},      {"-7", true, true},       {"2.5", false, true},  {"12abc", false, false},
        {"", false, false},      {" 5", false, false},     {"1e3", false, true},  {"99999999999", false, true},
        {"abc", false, false},   {"0x10", false, false},
    };
    for (const auto& r : rows) {
        Prefs p = Prefs::InMemory();
        p.SetString("n", r.stored);
        LogCapture log;
        // No row stores -100, so any other result means the text was accepted.
        int i = p.GetInt("n", -100);
        EXPECT_EQ(i != -100, r.isInt) << r.stored;
        EXPECT_EQ(p.GetFloat("n", -100.0f) != -100.0f, r.isFloat) << r.stored;
        // Both reads share one log, so a single refusal is enough for a warning: 2.5 reads well as
        // a float but still warns because of GetInt.
        EXPECT_EQ(log.Contains("[Prefs] Entry 'n'"), !(r.isInt && r.isFloat)) << r.stored;
    }
}

TEST_F(PrefsOnDisk, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database, but somebody's data all the same";
    WriteRaw(garbage);
    LogCapture log;
    Prefs p(Def());
    EXPECT_TRUE(p.Keys().empty());
    EXPECT_TRUE(log.Contains("error: [Prefs] Preferences file")) << "no error line";

    auto aside = MovedAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The store reports the very file found in the folder, so a caller can tell the player's data
    // was kept and where.
    EXPECT_EQ(p.MovedAsideFile(), aside[0]);
    EXPECT_TRUE(log.Contains(aside[0].string()));
    std::ifstream in(aside[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, garbage);

    p.SetString("GameDb", "new");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Prefs(Def()).GetString("GameDb"), "new");
}

TEST_F(PrefsOnDisk, FailedSaveKeepsChangesForTheNextSave) {
    Prefs p(Def());
    p.SetString("kept", "old");
    ASSERT_TRUE(p.Save());

    // Another connection makes every write fail until the trigger goes.
    auto sql = [&](const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(FilePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Only inserts are refused. The save below holds a new entry and a deletion, so the refused
    // insert must also hold back a deletion that could have gone through.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");

    p.SetString("new", "entry");
    p.DeleteKey("kept");
    {
        LogCapture log;
        EXPECT_FALSE(p.Save());
        EXPECT_TRUE(log.Contains("[Prefs] Saving to"));
    }
    EXPECT_TRUE(p.HasUnsavedChanges());
    EXPECT_EQ(p.GetString("new"), "entry");
    // The deletion belonged to the failed save, so the file still has the old entry.
    EXPECT_TRUE(Prefs(Def()).HasKey("kept"));

    sql("DROP TRIGGER refuse");
    // Neither change is made again; the store itself kept both for this save.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Prefs(Def()).Keys(), (std::vector<std::string>{"new"}));
}

TEST_F(PrefsOnDisk, DataFolderStoreUsesItsFileName) {
    // The data folder is set for the whole process, so the earlier one is remembered and put back
    // at the end, unless there was none.
    auto previous = Files::PersistentDataPath();
    ASSERT_TRUE(Files::SetPersistentDataPath(m_dir.Path()));
    {
        Prefs p = Prefs::InDataFolder();
        EXPECT_EQ(p.File(), FilePath());
        // Saved by the destructor at the end of the scope; the check below reads it through the
        // same path given outright.
        p.SetString("k", "v");
    }
    EXPECT_EQ(Prefs(Def()).GetString("k"), "v");
    if (!previous.empty()) Files::SetPersistentDataPath(previous);
}

TEST(PrefsInMemory, BehavesLikeTheFileStoreWithoutAFile) {
    Prefs p = Prefs::InMemory();
    EXPECT_TRUE(p.IsInMemory());
    EXPECT_TRUE(p.File().empty());
    p.SetInt("n", 5);
    p.SetString("s", "x");
    EXPECT_TRUE(p.HasUnsavedChanges());
    // There is no file to write, yet Save succeeds and the changes no longer count as pending, so
    // callers need no special case for this store.
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(p.HasUnsavedChanges());
    EXPECT_EQ(p.GetInt("n"), 5);
    p.DeleteAll();
    EXPECT_TRUE(p.Keys().empty());
}

} // namespace
} // namespace eng
