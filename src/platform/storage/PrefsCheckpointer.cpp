/*
 * Turns bursts of saves into single checkpoints on a lazily started worker thread. Saved() moves a
 * deadline under the mutex and wakes Run(), which sleeps until that deadline passes and then calls
 * Checkpoint() with the mutex released. A failure text travels back through m_failure and is
 * logged by the next Saved(). The mutex guards the flags, times, count and failure text; m_db
 * belongs to the worker until the destructor has joined it.
 */
#include "platform/storage/PrefsCheckpointer.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>

namespace eng {

PrefsCheckpointer::PrefsCheckpointer(PrefsCheckpointerDef def) : m_def(std::move(def)) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The join needs the mutex released, since Run() must take it to see m_stop, and it comes
    // before the close because a running checkpoint still uses m_db.
    if (m_thread.joinable()) m_thread.join();
    if (m_db) sqlite3_close(m_db);
}

void PrefsCheckpointer::Saved() {
    std::string failure;
    {
        std::lock_guard lock(m_mutex);
        failure.swap(m_failure);
        const auto now = std::chrono::steady_clock::now();
        // Only the first save of a burst sets the limit. With 1500 and 15000 ms, a save at 14 s
        // after the first is due at 15 s, not 15.5 s.
        if (!m_planned) m_latest = now + std::chrono::milliseconds(m_def.maxDelayMs);
        m_planned = true;
        m_due = std::min(now + std::chrono::milliseconds(m_def.quietMs), m_latest);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
    // The log belongs to the game's thread: a failure of the worker is told here.
    if (!failure.empty()) Log::Warning(failure);
}

int PrefsCheckpointer::Completed() const {
    std::lock_guard lock(m_mutex);
    return m_completed;
}

void PrefsCheckpointer::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_planned; });
        if (m_stop) return;
        // Each save pushes the checkpoint back; it runs once they stop.
        while (!m_stop && std::chrono::steady_clock::now() < m_due) m_wake.wait_until(lock, m_due);
        if (m_stop) return;
        // Cleared before unlocking, so a save that lands during the checkpoint plans another one.
        m_planned = false;
        lock.unlock();
        std::string failure = Checkpoint();
        lock.lock();
        if (!failure.empty()) m_failure = std::move(failure);
        ++m_completed;
    }
}

std::string PrefsCheckpointer::Checkpoint() {
    if (!m_db) {
        if (sqlite3_open_v2(m_def.file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::string why = m_db ? sqlite3_errmsg(m_db) : "no connection";
            // A failed open can still hand back a connection. Its message is copied before the
            // close, and the null makes the next checkpoint try again.
            sqlite3_close(m_db);
            m_db = nullptr;
            return "[Prefs] Cannot open '" + m_def.file.string() + "' to fold its log: " + why;
        }
        sqlite3_busy_timeout(m_db, m_def.busyTimeoutMs);
    }
    int logFrames = 0, folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        return "[Prefs] Folding the log of '" + m_def.file.string() + "' failed: " + sqlite3_errmsg(m_db);
    return {};
}

} // namespace eng
