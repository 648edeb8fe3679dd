#pragma once
// The key-value preferences store. Entries live in memory; Save() writes the
// changed ones to the SQLite file in one transaction.
//
// Durability contract: the app calls Save() at every application pause and at
// an orderly quit (and the destructor saves too), so entries written at a pause
// survive the process's end even when the game's own flush rule skipped its
// explicit flush. Only writes made after the last Save() of a process that is
// killed are lost. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PrefsCheckpointer;
class PrefsFile;

struct PrefsDef {
    /// The database file; empty keeps every entry in memory only (tests of other code).
    std::filesystem::path file;
    /// How long a read or a save waits on another connection's lock, milliseconds.
    int busyTimeoutMs = 2000;
    /// Quiet time after a save before its log is folded into the file, milliseconds.
    int checkpointQuietMs = 1500;
};

class Prefs {
public:
    /// File name of the store inside the persistent data folder.
    static constexpr const char* FileName = "prefs.sqlite3";

    /// Opens the store and reads every entry. A damaged file (or one holding
    /// another store) is moved aside (logged) and the store starts empty; an
    /// empty file is a new store. A file that cannot be opened for writing
    /// (full disk, I/O error) is kept and read through a read-only opening;
    /// when even that fails the store starts empty in memory, and saves write
    /// nothing over the entries it could not read.
    explicit Prefs(const PrefsDef& def);
    /// A store with no file: Save() succeeds and keeps nothing beyond the object.
    static Prefs InMemory();
    /// The store "prefs.sqlite3" in Files::PersistentDataPath().
    static Prefs InDataFolder();

    /// Saves what is unsaved (errors are logged).
    ~Prefs();
    Prefs(Prefs&&) noexcept;
    Prefs& operator=(Prefs&&) = delete;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool HasKey(std::string_view key) const;
    /// The stored text, or `def` when the key is absent.
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetString(std::string_view key, std::string_view value);

    /// Numbers are stored as text. A value that does not read as the asked
    /// type gives `def` and a warning.
    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float def = 0) const;
    /// Written in the shortest form that reads back to the same float.
    void SetFloat(std::string_view key, float value);

    void DeleteKey(std::string_view key);
    /// Removes every entry, including those of other owners.
    void DeleteAll();

    /// Writes every change since the last Save() in one transaction. False when
    /// the file could not be written (logged); the changes stay pending for the
    /// next Save() and reads still see them.
    bool Save();
    bool HasUnsavedChanges() const;

    /// Every key, sorted by byte value (state dumps).
    std::vector<std::string> Keys() const;

    bool IsInMemory() const { return !m_file; }
    /// The database file; empty for an in-memory store.
    std::filesystem::path File() const;
    /// The file could not be opened for writing at start and its entries were
    /// read through a read-only opening; saves retry the file.
    bool ReadOnlyAtStart() const;
    /// The last Save() could not write the file.
    bool LastSaveFailed() const { return m_lastSaveFailed; }
    /// Where a damaged file was moved at opening; empty when none was.
    std::filesystem::path MovedAsideFile() const;
    /// Times the file's write-ahead log has been folded back in (tests).
    int CheckpointsCompleted() const;

private:
    Prefs();
    void MarkDirty(std::string_view key);

    std::unique_ptr<PrefsFile> m_file;
    std::unique_ptr<PrefsCheckpointer> m_checkpointer;
    std::map<std::string, std::string, std::less<>> m_entries;
    /// Keys changed since the last save; a key absent from m_entries is deleted.
    std::set<std::string, std::less<>> m_dirty;
    bool m_clearPending = false;
    bool m_lastSaveFailed = false;
};

} // namespace eng
