#include "platform/storage/PrefsFile.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

// A file that SQLite cannot read as our store (not a database, damaged pages,
// a foreign table layout) is renamed, never deleted: the player's data may
// still be recoverable by hand. Lock contention is not damage; the store then
// works from memory and the next Commit tries the file again.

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

// Contention and resource shortage pass; everything else means the file is not ours to read.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY: return false;
    default: return true;
    }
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
    return Exec(m_db, kCreate);
}

int PrefsFile::ReadAll(Entries& out) {
    {
        Statement check(m_db, "PRAGMA quick_check(1)");
        if (check.PrepareResult() != SQLITE_OK) return check.PrepareResult();
        int rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        if (check.ColumnText(0) != "ok") return SQLITE_CORRUPT;
    }
    Statement select(m_db, "SELECT key, value FROM prefs");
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        Entries entries;
        int rc = Open();
        if (rc == SQLITE_OK) rc = ReadAll(entries);
        if (rc == SQLITE_OK) return entries;
        std::string why = LastError();
        if (rc == SQLITE_CORRUPT && why == "not an error") why = "integrity check failed";
        Close();
        std::error_code ec;
        if (attempt == 0 && IsDamage(rc) && fs::exists(m_path, ec) && MoveAside()) {
            Log::Error("[Prefs] Preferences file '" + m_path.string() + "' is unreadable (" + why +
                       "); moved it to '" + m_movedAside.string() + "' and starting with no entries.");
            continue;
        }
        Log::Error("[Prefs] Cannot use preferences file '" + m_path.string() + "' (" + why +
                   "); entries stay in memory until a save succeeds.");
        return {};
    }
    return {};
}

bool PrefsFile::Commit(bool clearFirst, const std::vector<Change>& changes) {
    if (!m_db) {
        int rc = Open();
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
