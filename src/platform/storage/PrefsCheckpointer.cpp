/*
 * Delays and merges checkpoints: Saved() sets a due time and wakes the job client, whose Step()
 * runs Checkpoint() once that time has come. m_mutex guards the plan, the count and the failure
 * text that pass between the threads; m_db is opened at the first checkpoint and kept for later
 * ones.
 */
#include "platform/storage/PrefsCheckpointer.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>

namespace eng {

PrefsCheckpointer::PrefsCheckpointer(PrefsCheckpointerDef def)
    : m_def(std::move(def)),
      m_client("prefs checkpointer", [this] { return Step(); }, m_def.jobs ? *m_def.jobs : JobQueue::Shared()) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    // Closed first, since a running Step() still uses m_db.
    m_client.Close();
    if (m_db) sqlite3_close(m_db);
}

void PrefsCheckpointer::Saved() {
    std::string failure;
    {
        std::lock_guard lock(m_mutex);
        failure.swap(m_failure);
        const auto now = std::chrono::steady_clock::now();
        if (!m_planned) m_latest = now + std::chrono::milliseconds(m_def.maxDelayMs);
        m_planned = true;
        // With the defaults, a first save at 0 s is due at 1.5 s; if saves keep coming, one at 14
        // s is due at 15 s, not 15.5 s.
        m_due = std::min(now + std::chrono::milliseconds(m_def.quietMs), m_latest);
        m_client.WakeAt(m_due);
    }
    // The log belongs to the game's thread: a failure of the worker is told here.
    if (!failure.empty()) Log::Warning(failure);
}

int PrefsCheckpointer::Completed() const {
    std::lock_guard lock(m_mutex);
    return m_completed;
}

bool PrefsCheckpointer::Step() {
    std::unique_lock lock(m_mutex);
    if (!m_planned) return false;
    // Each save pushes the checkpoint back; it runs once they stop.
    if (std::chrono::steady_clock::now() < m_due) {
        m_client.WakeAt(m_due);
        return false;
    }
    // Cleared before unlocking, so a save that lands during the checkpoint plans another one
    // instead of being lost.
    m_planned = false;
    lock.unlock();
    std::string failure = Checkpoint();
    lock.lock();
    if (!failure.empty()) m_failure = std::move(failure);
    ++m_completed;
    return false;
}

std::string PrefsCheckpointer::Checkpoint() {
    if (!m_db) {
        if (sqlite3_open_v2(m_def.file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::string why = m_db ? sqlite3_errmsg(m_db) : "no connection";
            sqlite3_close(m_db);
            m_db = nullptr;
            return "[Prefs] Cannot open '" + m_def.file.string() + "' to fold its log: " + why;
        }
        sqlite3_busy_timeout(m_db, m_def.busyTimeoutMs);
    }
    int logFrames = 0, folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
    // A busy result is no failure: frames left in the log wait for a later checkpoint.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        return "[Prefs] Folding the log of '" + m_def.file.string() + "' failed: " + sqlite3_errmsg(m_db);
    return {};
}

} // namespace eng
