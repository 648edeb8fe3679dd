#include "platform/storage/PrefsCheckpointer.h"

#include "platform/Log.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;

uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

} // namespace

// A save never folds the log itself (that wait for the disk was the slow
// pause); the checkpointer does, once saves are quiet, and nothing is lost.
TEST(PrefsCheckpointer, SavesLeaveTheLogAndItIsFoldedOnceTheyAreQuiet) {
    test::TempDir dir;
    const fs::path file = dir / Prefs::FileName, wal = dir / "prefs.sqlite3-wal";
    const std::string big(200 * 1024, 'x');
    {
        Prefs p(PrefsDef{.file = file, .checkpointQuietMs = 60'000});
        // 50 saves of 200 KB: about 2500 log pages, far past the 1000 at which
        // SQLite would fold the log inside a commit on its own.
        for (int i = 0; i < 50; ++i) {
            p.SetString("GameDb", big + std::to_string(i));
            ASSERT_TRUE(p.Save());
        }
        EXPECT_GT(SizeOf(wal), 6u << 20) << "a save checkpointed";
        EXPECT_LT(SizeOf(file), 100u * 1024) << "the file got the log's pages during the saves";
        EXPECT_EQ(p.CheckpointsCompleted(), 0);
    }
    {
        Prefs p(PrefsDef{.file = file, .checkpointQuietMs = 20});
        EXPECT_EQ(p.GetString("GameDb"), big + "49");
        for (int i = 0; i < 3; ++i) {
            p.SetString("Stats", std::to_string(i));
            ASSERT_TRUE(p.Save());
        }
        ASSERT_TRUE(WaitFor([&] { return p.CheckpointsCompleted() >= 1; }));
        EXPECT_EQ(p.CheckpointsCompleted(), 1) << "three saves in a row make one checkpoint";
        EXPECT_GT(SizeOf(file), 200u * 1024) << "the log was folded into the file";
        p.SetString("Stats", "after");
        ASSERT_TRUE(p.Save());
    }
    Prefs back(PrefsDef{.file = file});
    EXPECT_EQ(back.GetString("GameDb"), big + "49");
    EXPECT_EQ(back.GetString("Stats"), "after");
}

TEST(PrefsCheckpointer, GoingAwayDropsAPlannedCheckpointAndAMissingFileIsOnlyWarned) {
    test::TempDir dir;
    {
        PrefsCheckpointer c({.file = dir / "absent.sqlite3", .quietMs = 60'000});
        c.Saved();
        EXPECT_EQ(c.Completed(), 0);
    }  // returns at once, not after the quiet time
    LogCapture log;
    PrefsCheckpointer c({.file = dir / "absent" / "x.sqlite3", .quietMs = 0});
    c.Saved();
    ASSERT_TRUE(WaitFor([&] { return c.Completed() >= 1; }));
    EXPECT_FALSE(log.Contains("x.sqlite3")) << "told on the game's thread only";
    c.Saved();
    EXPECT_TRUE(log.Contains("x.sqlite3"));
}

TEST(PrefsCheckpointer, SavesThatNeverPauseHoldItBackOnlySoLong) {
    test::TempDir dir;
    PrefsCheckpointer c({.file = dir / "absent.sqlite3", .quietMs = 60'000, .maxDelayMs = 50});
    for (int i = 0; i < 40 && c.Completed() == 0; ++i) {
        c.Saved();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WaitFor([&] { return c.Completed() >= 1; }));
}

} // namespace eng
