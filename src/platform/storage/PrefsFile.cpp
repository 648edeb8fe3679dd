#include "platform/storage/PrefsFile.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

// A file that SQLite finds damaged (not a database, damaged pages) and one
// that holds no store of ours (a foreign table or layout) are renamed, never
// deleted: the player's data may still be recoverable by hand. An empty file
// and a database with no table at all are a first start cut short: a new
// store. Every other failure (a lock, a full disk, an I/O or open error) says
// nothing about the file: it stays where it is, its entries are read through
// a read-only opening when that works (the store works from memory
// otherwise), and the next Commit tries the file again. Entries that this
// run never read are never written over.

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareResult() const { return m_rc; }
    sqlite3_stmt* Get() const { return m_stmt; }

    int BindText(int index, const std::string& text) {
        return sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::string ColumnText(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        if (!p) return {};
        return std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)));
    }
    /// Runs a statement that returns no rows.
    int Run() {
        if (m_rc != SQLITE_OK) return m_rc;
        int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql) { return Statement(db, sql).Run(); }

// Our own code for a file that SQLite reads but that holds no store of ours.
constexpr int kNotOurs = -1;

// Only SQLite's own verdict on the content, or ours, makes a file damaged.
bool IsDamage(int rc) { return rc == kNotOurs || (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

uintmax_t SizeOr0(const fs::path& p) {
    std::error_code ec;
    uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

PrefsFile::PrefsFile(std::filesystem::path path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs) {}

PrefsFile::~PrefsFile() { Close(); }

void PrefsFile::Close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

std::string PrefsFile::LastError() const {
    return m_db ? sqlite3_errmsg(m_db) : "cannot open the file";
}

int PrefsFile::Open() {
    std::error_code ec;
    if (m_path.has_parent_path()) fs::create_directories(m_path.parent_path(), ec);
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    return SQLITE_OK;
}

// After CheckOurs: a file that is not ours leaves as it came, header included.
int PrefsFile::Prepare() {
    // A commit must survive the process being killed, not a power cut: the
    // write-ahead log with normal syncing gives that without waiting for the
    // disk on every save.
    {
        Statement wal(m_db, "PRAGMA journal_mode=WAL");
        int rc = wal.PrepareResult() == SQLITE_OK ? sqlite3_step(wal.Get()) : wal.PrepareResult();
        if (rc != SQLITE_ROW || wal.ColumnText(0) != "wal")
            Log::Warning("[Prefs] The write-ahead log is not available; saves wait for the disk");
    }
    Exec(m_db, "PRAGMA synchronous=NORMAL");
    // Checkpoints wait for the disk; PrefsCheckpointer runs them off the game's thread.
    Exec(m_db, "PRAGMA wal_autocheckpoint=0");
    int rc = Exec(m_db, kCreate);
    if (rc == SQLITE_OK) m_hasTable = true;
    return rc;
}

int PrefsFile::CheckOurs() {
    Statement tables(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (tables.PrepareResult() != SQLITE_OK) return tables.PrepareResult();
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(tables.Get())) == SQLITE_ROW) names.push_back(tables.ColumnText(0));
    if (rc != SQLITE_DONE) return rc;
    bool hasPrefs = std::find(names.begin(), names.end(), "prefs") != names.end();
    // No table at all is a store whose first start was cut short before it
    // made its table: a new store, like an empty file.
    m_hasTable = hasPrefs;
    if (!hasPrefs && !names.empty()) {
        m_notOurs = "it holds only other tables (" + names.front() + (names.size() > 1 ? ", ..." : "") + ")";
        return kNotOurs;
    }
    return SQLITE_OK;
}

int PrefsFile::ReadAll(Entries& out) {
    {
        Statement check(m_db, "PRAGMA quick_check(1)");
        if (check.PrepareResult() != SQLITE_OK) return check.PrepareResult();
        int rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        if (check.ColumnText(0) != "ok") return SQLITE_CORRUPT;
    }
    if (!m_hasTable) return SQLITE_OK;
    Statement select(m_db, "SELECT key, value FROM prefs");
    if ((select.PrepareResult() & 0xff) == SQLITE_ERROR) {
        m_notOurs = "its prefs table has another layout";
        return kNotOurs;
    }
    if (select.PrepareResult() != SQLITE_OK) return select.PrepareResult();
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW)
        out.insert_or_assign(select.ColumnText(0), select.ColumnText(1));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PrefsFile::MoveAside() {
    std::error_code ec;
    std::string base = m_path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(m_path, target, ec);
    if (ec) {
        Log::Error("[Prefs] Cannot move the damaged file '" + m_path.string() + "' aside: " + ec.message());
        return false;
    }
    // The log beside it belongs to the damaged file and goes with it.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = m_path.string() + side;
        std::error_code sideEc;
        if (fs::exists(from, sideEc)) fs::rename(from, target.string() + side, sideEc);
    }
    m_movedAside = target;
    return true;
}

PrefsFile::Entries PrefsFile::Load() {
    Close();
    m_keptUnread = false;
    m_readOnlyAtLoad = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Entries entries;
        m_notOurs.clear();
        std::error_code ec;
        // An empty file (a first start killed before its first write) is a new store to SQLite too.
        int rc = Open();
        if (rc == SQLITE_OK) rc = CheckOurs();
        if (rc == SQLITE_OK) rc = Prepare();
        if (rc == SQLITE_OK) rc = ReadAll(entries);
        if (rc == SQLITE_OK) return entries;
        std::string why = !m_notOurs.empty() ? m_notOurs : LastError();
        if (rc == SQLITE_CORRUPT && why == "not an error") why = "integrity check failed";
        Close();
        if (attempt == 0 && IsDamage(rc) && fs::exists(m_path, ec) && MoveAside()) {
            Log::Error("[Prefs] Preferences file '" + m_path.string() + "' is unreadable (" + why +
                       "); moved it to '" + m_movedAside.string() + "' and starting with no entries.");
            continue;
        }
        // A full disk or a read-only folder still lets the entries be read:
        // the run plays on them and its saves go to the file once it can be written.
        if (fs::exists(m_path, ec) && ReadOnly(entries)) {
            m_readOnlyAtLoad = true;
            Log::Error("[Prefs] Cannot write preferences file '" + m_path.string() + "' (" + why + "); read its " +
                       std::to_string(entries.size()) + " entries, saves are retried until one succeeds.");
            return entries;
        }
        m_keptUnread = fs::exists(m_path, ec);
        Log::Error("[Prefs] Cannot use preferences file '" + m_path.string() + "' (" + why +
                   "); the file is kept as it is and entries stay in memory until a save succeeds.");
        return {};
    }
    return {};
}

bool PrefsFile::ReadOnly(Entries& out) {
    auto read = [&](const std::string& name, int flags) {
        Close();
        out.clear();
        int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
        if (rc == SQLITE_OK) rc = CheckOurs();
        if (rc == SQLITE_OK) rc = ReadAll(out);
        Close();
        return rc == SQLITE_OK;
    };
    if (read(m_path.string(), SQLITE_OPEN_READONLY)) return true;
    // Reading a logged store needs its shared-memory file; with no room for
    // it, the file alone is read as it is, but only when no log beside it
    // holds entries the file lacks.
    std::error_code ec;
    fs::path wal = m_path.string() + "-wal";
    if (fs::exists(wal, ec) && (!fs::is_regular_file(wal, ec) || SizeOr0(wal) != 0)) return false;
    std::string uri = "file:";
    for (char ch : m_path.string()) {
        // The path is data inside the address: '?', '#' and '%' are escaped.
        if (ch == '?' || ch == '#' || ch == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(ch));
            uri += buf;
        } else {
            uri += ch;
        }
    }
    return read(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool PrefsFile::MayWrite() {
    if (!m_keptUnread) return true;
    // The file could not be read at start: write only once it is known to hold nothing.
    Entries onDisk;
    int rc = Open();
    if (rc == SQLITE_OK) rc = CheckOurs();
    if (rc == SQLITE_OK) rc = Prepare();
    if (rc == SQLITE_OK) rc = ReadAll(onDisk);
    if (rc != SQLITE_OK) {
        Log::Error("[Prefs] Still cannot use preferences file '" + m_path.string() + "' (" +
                   (!m_notOurs.empty() ? m_notOurs : LastError()) + "); will retry at the next save.");
        Close();
        return false;
    }
    if (!onDisk.empty()) {
        if (!m_unreadLogged)
            Log::Error("[Prefs] Preferences file '" + m_path.string() + "' holds " + std::to_string(onDisk.size()) +
                       " entries this run could not read at start; they are kept, and this run's changes stay "
                       "in memory only.");
        m_unreadLogged = true;
        Close();
        return false;
    }
    m_keptUnread = false;
    return true;
}

bool PrefsFile::Commit(bool clearFirst, const std::vector<Change>& changes) {
    if (!MayWrite()) return false;
    if (!m_db) {
        int rc = Open();
        if (rc == SQLITE_OK) rc = Prepare();
        if (rc != SQLITE_OK) {
            Log::Error("[Prefs] Cannot open preferences file '" + m_path.string() + "' to save (" + LastError() + ").");
            Close();
            return false;
        }
    }
    int rc = Exec(m_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        Log::Error("[Prefs] Cannot start saving to '" + m_path.string() + "' (" + LastError() + "); will retry at the next save.");
        return false;
    }
    if (clearFirst) rc = Exec(m_db, "DELETE FROM prefs");
    {
        Statement put(m_db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        Statement del(m_db, "DELETE FROM prefs WHERE key = ?1");
        if (rc == SQLITE_OK) rc = put.PrepareResult();
        if (rc == SQLITE_OK) rc = del.PrepareResult();
        for (size_t i = 0; i < changes.size() && rc == SQLITE_OK; ++i) {
            const Change& c = changes[i];
            if (c.value) {
                rc = put.BindText(1, c.key);
                if (rc == SQLITE_OK) rc = put.BindText(2, *c.value);
                if (rc == SQLITE_OK) rc = put.Run();
            } else {
                rc = del.BindText(1, c.key);
                if (rc == SQLITE_OK) rc = del.Run();
            }
        }
    }
    if (rc == SQLITE_OK) rc = Exec(m_db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string why = LastError();
        Exec(m_db, "ROLLBACK");
        Log::Error("[Prefs] Saving to '" + m_path.string() + "' failed (" + why + "); nothing was written, will retry at the next save.");
        return false;
    }
    return true;
}

} // namespace eng
