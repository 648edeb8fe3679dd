#pragma once
// Folds the preferences file's write-ahead log back into the file away from
// the game's thread. The store's own connection never checkpoints: that
// checkpoint waited for the disk and landed inside some pause writes. This
// one runs passive checkpoints on a worker of the job queue, on its own
// connection, once saves have been quiet for a moment; a passive checkpoint
// never holds up a writer, so a save made meanwhile goes ahead.
#include "platform/JobQueue.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace eng {

struct PrefsCheckpointerDef {
    /// The store's database file.
    std::filesystem::path file;
    /// Quiet time after the last save before the checkpoint runs, milliseconds.
    int quietMs = 1500;
    /// Saves that never pause hold it back at most this long, milliseconds.
    int maxDelayMs = 15000;
    /// How long the checkpoint waits on a lock, milliseconds.
    int busyTimeoutMs = 2000;
    /// Where the checkpoints run; null for the process's queue.
    JobQueue* jobs = nullptr;
};

class PrefsCheckpointer {
public:
    explicit PrefsCheckpointer(PrefsCheckpointerDef def);
    /// A checkpoint in hand finishes first, a planned one is dropped.
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    /// A save landed: checkpoint once `quietMs` pass without another.
    void Saved();
    /// Checkpoints completed so far.
    int Completed() const;

private:
    /// The planned checkpoint, once it is due; never more to do at once.
    bool Step();
    /// One passive checkpoint; what went wrong, or empty.
    std::string Checkpoint();

    PrefsCheckpointerDef m_def;
    mutable std::mutex m_mutex;
    bool m_planned = false;
    std::chrono::steady_clock::time_point m_due{};
    std::chrono::steady_clock::time_point m_latest{};  ///< m_due never passes this
    int m_completed = 0;
    std::string m_failure;  ///< told at the next Saved()
    sqlite3* m_db = nullptr;  ///< the checkpoints' own connection
    JobClient m_client;
};

} // namespace eng
