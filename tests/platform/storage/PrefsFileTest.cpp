/*
 * Drives the SQLite-backed preferences file through real files in a temporary folder: what Load
 * returns, what Commit leaves on disk, and which files are moved aside instead of being
 * overwritten. The tests prepare or damage a file with raw bytes or a second SQLite connection,
 * then load, commit, and read the result back through a fresh PrefsFile, so the disk is checked
 * and not the object's memory. Load comes before the first Commit throughout, because what Load
 * could or could not read decides whether a later Commit may write.
 */
#include "platform/storage/PrefsFile.h"

#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Entries = PrefsFile::Entries;

// Binary mode and raw buffer iterators keep each byte, newlines and zeros included, so two results
// can be compared byte for byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class PrefsFileTest : public ::testing::Test {
protected:
    fs::path FilePath() const { return m_dir / "prefs.sqlite3"; }

    // Replaces what the file held. The stream is a temporary, so it is flushed and closed at the
    // end of the statement, before a PrefsFile opens the file.
    void WriteRaw(std::string_view bytes) const { std::ofstream(FilePath(), std::ios::binary) << bytes; }
    std::string ReadRaw(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Works on a connection of its own and closes it before returning, so it holds no lock when
    // the test goes on. A failed ASSERT_EQ leaves this helper only, not the test that called it.
    void Sql(const char* sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(FilePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(m_dir.Path()))
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) found.push_back(e.path());
        return found;
    }
    /// Reads the file through a fresh connection.
    Entries Reload() const { return PrefsFile(FilePath(), 1000).Load(); }

    test::TempDir m_dir;
};

TEST_F(PrefsFileTest, CommitAppliesClearThenChangesInOrder) {
    PrefsFile file(FilePath(), 1000);
    EXPECT_TRUE(file.Load().empty());
    ASSERT_TRUE(file.Commit(false, {{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // A change without a value removes its key, and removing a key that was never stored still
    // counts as success. Of a, b and c this leaves b with its new value and c as it was.
    ASSERT_TRUE(file.Commit(false, {{"a", std::nullopt}, {"b", "two"}, {"missing", std::nullopt}}));
    EXPECT_EQ(Reload(), (Entries{{"b", "two"}, {"c", "3"}}));
    // The flag empties the store before the changes are applied, so b and c go and d, written by
    // the same commit, stays.
    ASSERT_TRUE(file.Commit(true, {{"d", "4"}}));
    EXPECT_EQ(Reload(), (Entries{{"d", "4"}}));
}

TEST_F(PrefsFileTest, KeysAndValuesAreStoredVerbatim) {
    // Each text is used as a key and again inside its value, so quotes, placeholders and length
    // are tried on both sides. The explicit length of 10 keeps the zero byte and what follows it,
    // where a plain literal would end at "nul".
    const std::vector<std::string> texts = {
        "it's",
        "say \"hi\"",
        "x'; DROP TABLE prefs; --",
        "a;b;c",
        "?1 ?2 :name @x $y",
        "ключ",
        "🍸 Mojito",
        "",
        std::string("nul\0inside", 10),
        "tab\tand\nnewline",
        "%s %d %n",
    };
    Entries want;
    std::vector<PrefsFile::Change> changes;
    for (const auto& t : texts) {
        want[t] = "value of " + t;
        changes.push_back({t, "value of " + t});
    }
    PrefsFile file(FilePath(), 1000);
    file.Load();
    ASSERT_TRUE(file.Commit(false, changes));
    EXPECT_EQ(Reload(), want);
}

TEST_F(PrefsFileTest, FailedCommitWritesNothing) {
    PrefsFile file(FilePath(), 1000);
    file.Load();
    ASSERT_TRUE(file.Commit(false, {{"kept", "old"}}));
    // The trigger refuses the second of three inserts, after the clear and the first insert.
    // RAISE(ABORT) undoes just the failing statement, so the old entry survives only if Commit
    // rolls back its whole transaction.
    Sql("CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, 'no'); END");

    LogCapture log;
    EXPECT_FALSE(file.Commit(true, {{"first", "x"}, {"poison", "y"}, {"last", "z"}}));
    EXPECT_TRUE(log.Contains("error: [Prefs] Saving to"));
    EXPECT_EQ(Reload(), (Entries{{"kept", "old"}}));
}

TEST_F(PrefsFileTest, GarbageFileIsMovedAsideUntouched) {
    const std::string garbage = "this is not a database, but somebody's data all the same";
    WriteRaw(garbage);
    LogCapture log;
    PrefsFile file(FilePath(), 1000);
    EXPECT_TRUE(file.Load().empty());

    auto aside = MovedAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(file.MovedAside(), aside[0]);
    EXPECT_EQ(ReadRaw(aside[0]), garbage);
    EXPECT_TRUE(log.Contains("error: [Prefs] Preferences file '" + FilePath().string() + "' is unreadable"));
    EXPECT_TRUE(log.Contains(aside[0].string()));

    // The damaged file no longer occupies the path, so the same object can start a new store there
    // without another Load.
    ASSERT_TRUE(file.Commit(false, {{"k", "v"}}));
    EXPECT_EQ(Reload(), (Entries{{"k", "v"}}));
}

TEST_F(PrefsFileTest, SecondDamagedFileGetsItsOwnName) {
    // The two loads follow each other closely, so a name built from a clock in whole seconds alone
    // could repeat, and the second file would then replace the first.
    for (int i = 0; i < 2; ++i) {
        WriteRaw("garbage " + std::to_string(i));
        PrefsFile(FilePath(), 1000).Load();
    }
    auto aside = MovedAsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadRaw(aside[0]), ReadRaw(aside[1])};
    // A directory is listed in no set order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}

TEST_F(PrefsFileTest, DamagedPagesAreDetected) {
    {
        PrefsFile file(FilePath(), 1000);
        file.Load();
        std::vector<PrefsFile::Change> changes;
        // 200 entries of a little over 100 bytes make more than 20,000 bytes, so the 12,288 bytes
        // of the first three pages lie well inside the file.
        for (int i = 0; i < 200; ++i) changes.push_back({"key" + std::to_string(i), std::string(100, 'v')});
        ASSERT_TRUE(file.Commit(false, changes));
    }
    {
        // The header stays valid; the second and third pages (page size 4096) do not.
        std::fstream f(FilePath(), std::ios::binary | std::ios::in | std::ios::out);
        // The PrefsFile above is gone by now, so no open connection can answer from its cache or
        // write good pages over the damage.
        f.seekp(4096);
        f << std::string(8192, '\xA5');
    }
    LogCapture log;
    EXPECT_TRUE(PrefsFile(FilePath(), 1000).Load().empty());
    EXPECT_EQ(MovedAsideFiles().size(), 1u);
    EXPECT_TRUE(log.Contains("is unreadable"));
}

TEST_F(PrefsFileTest, ForeignTableLayoutIsMovedAside) {
    // The table has the store's own name but other columns, so a check of the name alone would let
    // it through.
    Sql("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', 'b')");
    PrefsFile file(FilePath(), 1000);
    EXPECT_TRUE(file.Load().empty());
    EXPECT_EQ(MovedAsideFiles().size(), 1u);
    EXPECT_TRUE(file.Commit(false, {{"k", "v"}}));
}

// A first start killed before its first save leaves an empty file or a
// database with no table at all: a new store, without a word.
TEST(PrefsFileKinds, AFirstStartCutShortIsANewStoreWithoutAWord) {
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Row rows[] = {
        {"zero bytes", [](const fs::path& f) { std::ofstream(f, std::ios::binary).flush(); }},
        {"zero bytes and an empty log", [](const fs::path& f) {
             std::ofstream(f, std::ios::binary).flush();
             std::ofstream(f.string() + "-wal", std::ios::binary).flush();
         }},
        {"a database with no tables", [](const fs::path& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // SQLite does not write to a new file until something has to be stored. Setting
             // user_version forces out the header page, which gives a real database without a
             // table.
             EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        fs::path file = dir / "prefs.sqlite3";
        row.make(file);
        LogCapture log;
        PrefsFile prefs(file, 1000);
        EXPECT_TRUE(prefs.Load().empty());
        EXPECT_TRUE(prefs.MovedAside().empty());
        // The text after << is evaluated only if the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_TRUE(prefs.Commit(false, {{"k", "v"}}));
        EXPECT_EQ(PrefsFile(file, 1000).Load(), (Entries{{"k", "v"}}));
        // Looks through the folder last, so a file moved aside by the commit or by the second load
        // would be caught too.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
    }
}

// Files that would once start an empty store without a word: each is kept aside, with its reason.
TEST(PrefsFileKinds, FilesWithoutOurStoreAreMovedAsideWithTheReason) {
    auto raw = [](const fs::path& f, std::string_view bytes) { std::ofstream(f, std::ios::binary) << bytes; };
    auto sql = [](const fs::path& f, const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Row { const char* name; std::function<void(const fs::path&)> make; const char* reason; };
    // Each reason must stand word for word between the log line's parentheses. The first and the
    // last are SQLite's own error texts; the middle one lists the tables that were found.
    const Row rows[] = {
        {"all zero", [&](const fs::path& f) { raw(f, std::string(8192, '\0')); }, "file is not a database"},
        {"only a foreign table", [&](const fs::path& f) { sql(f, "CREATE TABLE scores (n INTEGER); INSERT INTO scores VALUES (24)"); },
         "it holds only other tables (scores)"},
        {"a store cut short", [&](const fs::path& f) {
             {
                 PrefsFile full(f, 1000);
                 full.Load();
                 std::vector<PrefsFile::Change> changes;
                 for (int i = 0; i < 300; ++i) changes.push_back({"key" + std::to_string(i), std::string(100, 'v')});
                 ASSERT_TRUE(full.Commit(false, changes));
             }
             // Leaves three whole pages and 100 bytes of a fourth, 12,388 bytes out of more than
             // 30,000, while the header still tells of the full length. The inner block ends
             // first, so the store is closed before it is cut.
             fs::resize_file(f, 3 * 4096 + 100);
         }, "database disk image is malformed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        fs::path file = dir / "prefs.sqlite3";
        row.make(file);
        // Must be read before the PrefsFile below opens the file, as this copy is what shows that
        // moving it aside changed no byte.
        std::string before = ReadAll(file);
        LogCapture log;
        PrefsFile prefs(file, 1000);
        EXPECT_TRUE(prefs.Load().empty());
        ASSERT_FALSE(prefs.MovedAside().empty());
        // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not thousands of
        // raw bytes.
        EXPECT_TRUE(ReadAll(prefs.MovedAside()) == before) << "the file was changed on its way aside";
        EXPECT_TRUE(log.Contains("is unreadable (" + std::string(row.reason) + ")"))
            << (log.Lines().empty() ? "no log line" : log.Lines().back());
        EXPECT_TRUE(prefs.Commit(false, {{"k", "v"}}));
        EXPECT_EQ(PrefsFile(file, 1000).Load(), (Entries{{"k", "v"}}));
    }
}

// SQLite cannot make its log file beside the store (as on a full
// disk): the store is healthy, so it stays, and nothing writes over it.
TEST_F(PrefsFileTest, AnOpenErrorKeepsTheFileAndItsEntries) {
    {
        PrefsFile file(FilePath(), 1000);
        file.Load();
        ASSERT_TRUE(file.Commit(false, {{"GameDb", "{\"GameLevel\":24}"}}));
    }
    // The path of SQLite's write-ahead log. A folder under that name keeps the log from being
    // opened while the store itself stays whole. The remove comes first because a log file left
    // there would stop the folder from being made; if there is none, it does nothing.
    fs::path shm = FilePath().string() + "-wal";
    fs::remove(shm);
    fs::create_directory(shm);
    {
        LogCapture log;
        PrefsFile file(FilePath(), 1000);
        // Empty here means "could not be read", not "holds nothing". The object has to remember
        // the difference, or the commits below would put level 0 over level 24.
        EXPECT_TRUE(file.Load().empty());
        EXPECT_TRUE(MovedAsideFiles().empty());
        EXPECT_TRUE(log.Contains("the file is kept as it is")) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_FALSE(file.Commit(false, {{"GameDb", "{\"GameLevel\":0}"}}));

        // Space is back, but this run never read the file: its entries win over the run's.
        fs::remove(shm);
        // Drops the lines of the failed load and commit, so the text looked for next can only come
        // from the commit that follows.
        log.Clear();
        EXPECT_FALSE(file.Commit(false, {{"GameDb", "{\"GameLevel\":0}"}}));
        EXPECT_TRUE(log.Contains("holds 1 entries this run could not read at start"));
    }
    EXPECT_EQ(Reload(), (Entries{{"GameDb", "{\"GameLevel\":24}"}}));
}

// A store that never held an entry may be written once it opens again.
TEST_F(PrefsFileTest, AnOpenErrorOnAnEmptyStoreWritesOnceItOpens) {
    // The PrefsFile is a temporary and gone at the end of the statement, so it no longer uses the
    // log when the path is blocked.
    PrefsFile(FilePath(), 1000).Load();
    fs::path shm = FilePath().string() + "-wal";
    fs::remove(shm);
    fs::create_directory(shm);
    PrefsFile file(FilePath(), 1000);
    EXPECT_TRUE(file.Load().empty());
    EXPECT_FALSE(file.Commit(false, {{"k", "v"}}));
    fs::remove(shm);
    // The same object commits without a second Load: the store opens now and holds no entry that
    // the failed load could have missed, so nothing is lost by writing.
    EXPECT_TRUE(file.Commit(false, {{"k", "v"}}));
    EXPECT_EQ(Reload(), (Entries{{"k", "v"}}));
}

TEST_F(PrefsFileTest, MissingFolderIsCreated) {
    // Two levels are missing, so making just the innermost folder would not be enough.
    fs::path nested = m_dir / "nested" / "deeper" / "prefs.sqlite3";
    PrefsFile file(nested, 1000);
    file.Load();
    ASSERT_TRUE(file.Commit(false, {{"k", "v"}}));
    EXPECT_EQ(PrefsFile(nested, 1000).Load(), (Entries{{"k", "v"}}));
}

// Holds an exclusive lock on the file through a second connection.
class Locker {
public:
    // BEGIN EXCLUSIVE takes the write lock at once, where a plain BEGIN would wait for the first
    // statement that needs it. A failure is only noted in m_locked, so a test has to check
    // Locked() before it relies on the lock.
    explicit Locker(const fs::path& file) {
        sqlite3_open(file.c_str(), &m_db);
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() {
        Release();
        sqlite3_close(m_db);
    }
    // A copy would end the same transaction and close the same connection a second time.
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

    bool Locked() const { return m_locked; }
    // May be called twice: the first call clears the flag, so the destructor sends no second
    // COMMIT after an explicit release.
    void Release() {
        if (m_locked) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_locked = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

TEST_F(PrefsFileTest, LockedFileIsNotDamage) {
    {
        PrefsFile file(FilePath(), 1000);
        file.Load();
        ASSERT_TRUE(file.Commit(false, {{"kept", "old"}}));
    }
    Locker lock(FilePath());
    ASSERT_TRUE(lock.Locked());

    // A short wait, so the commit that has to fail against the lock below gives up quickly.
    PrefsFile file(FilePath(), 20);
    // The write-ahead log lets a reader in past another connection's write lock.
    EXPECT_EQ(file.Load(), (Entries{{"kept", "old"}}));
    EXPECT_TRUE(MovedAsideFiles().empty());
    EXPECT_FALSE(file.Commit(false, {{"new", "entry"}}));

    lock.Release();
    // A commit refused because of a lock does not bar later ones: the entries were read at the
    // start, so the same object may write as soon as the lock is gone.
    ASSERT_TRUE(file.Commit(false, {{"new", "entry"}}));
    EXPECT_EQ(Reload(), (Entries{{"kept", "old"}, {"new", "entry"}}));
}

TEST_F(PrefsFileTest, CommitWaitsOutABriefLock) {
    PrefsFile file(FilePath(), 5000);
    file.Load();
    // Taken after Load, so the commit alone meets the lock, and on this thread, so it is already
    // held when the commit begins. The allowed wait of 5000 is far longer than the 100 ms until
    // the release.
    Locker lock(FilePath());
    ASSERT_TRUE(lock.Locked());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lock.Release();
    });
    bool committed = file.Commit(false, {{"k", "v"}});
    // The thread uses lock by reference, so it must end before lock goes out of scope, whatever
    // the commit returned.
    release.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(Reload(), (Entries{{"k", "v"}}));
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// A real full disk: a small memory file system, filled up. Needs the right to
// mount (root); skipped elsewhere, the log-file test above covers the logic.
TEST(PrefsFileFullDisk, AFullDiskAtStartReadsTheStoreAndSavesOnceThereIsRoom) {
    test::TempDir dir;
    fs::path mount = dir / "disk";
    fs::create_directory(mount);
    std::string cmd = "mount -t tmpfs -o size=256k tmpfs '" + mount.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "cannot mount a small file system here";
    // Made only after the mount succeeded, so a skipped run unmounts nothing. It is declared after
    // dir and therefore destroyed before it: the file system is gone before the temporary folder
    // is.
    struct Unmount {
        fs::path at;
        ~Unmount() { (void)std::system(("umount '" + at.string() + "'").c_str()); }
    } unmount{mount};

    fs::path file = mount / "prefs.sqlite3";
    {
        PrefsFile prefs(file, 1000);
        prefs.Load();
        ASSERT_TRUE(prefs.Commit(false, {{"GameDb", "{\"GameLevel\":24}"}}));
    }
    fs::path filler = mount / "filler";
    {
        std::ofstream out(filler, std::ios::binary);
        // The loop ends when a write fails for lack of room, and flushing after each block of 4096
        // bytes makes that show early. The limit of 1 MB stops it if the file system takes more
        // than the 256 KB asked for.
        std::string block(4096, 'x');
        while (out.write(block.data(), block.size()) && fs::file_size(filler) < (1u << 20)) out.flush();
    }
    {
        LogCapture log;
        PrefsFile prefs(file, 1000);
        EXPECT_EQ(prefs.Load(), (PrefsFile::Entries{{"GameDb", "{\"GameLevel\":24}"}})) << "read, not lost";
        // Unlike with the blocked log, the entries could be read here; what is missing is the room
        // to write, and this flag keeps the two cases apart.
        EXPECT_TRUE(prefs.ReadOnlyAtLoad());
        EXPECT_TRUE(prefs.MovedAside().empty());
        EXPECT_TRUE(log.Contains("read its 1 entries, saves are retried until one succeeds"))
            << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_FALSE(prefs.Commit(false, {{"GameDb", "{\"GameLevel\":25}"}}));
        EXPECT_EQ(PrefsFile(file, 1000).Load(), (PrefsFile::Entries{{"GameDb", "{\"GameLevel\":24}"}}));

        // Room again: the run's save reaches the file.
        fs::remove(filler);
        // This run read the entry at its start, so its commit replaces nothing it has not seen and
        // may go through without a new Load.
        EXPECT_TRUE(prefs.Commit(false, {{"GameDb", "{\"GameLevel\":25}"}}));
    }
    // The earlier connections are closed by now, and this temporary closes at the end of the
    // statement; a file still open would keep the unmount from succeeding.
    EXPECT_EQ(PrefsFile(file, 1000).Load(), (PrefsFile::Entries{{"GameDb", "{\"GameLevel\":25}"}}));
}

} // namespace
} // namespace eng
