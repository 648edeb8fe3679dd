#pragma once
// The SQLite file behind the preferences store: one table of text keys and
// values. Every statement is prepared with bound parameters; keys and values
// never become part of the SQL text.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace eng {

class PrefsFile {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    /// One pending write: a value to store, or none to delete the key.
    struct Change {
        std::string key;
        std::optional<std::string> value;
    };

    /// Nothing is opened until Load or Commit.
    PrefsFile(std::filesystem::path path, int busyTimeoutMs);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    /// Opens (creating the file and its folder) and reads every entry. A file that
    /// SQLite finds damaged and one holding other tables than ours are renamed
    /// "<name>.corrupt-<UTC time>" (logged) and an empty store takes its place;
    /// an empty file or a database with no table at all is a new store, silently.
    /// Any other failure (full disk, I/O, open, lock) keeps the file as it is and
    /// gives the entries read through a read-only opening, or none when that
    /// fails too (logged).
    Entries Load();
    /// Whether Load had to read the entries through a read-only opening.
    bool ReadOnlyAtLoad() const { return m_readOnlyAtLoad; }

    /// Writes in one transaction: every entry is removed first when `clearFirst`,
    /// then the changes apply in order. False (logged, file unchanged) on failure,
    /// and also while the file holds entries that Load could not read.
    bool Commit(bool clearFirst, const std::vector<Change>& changes);

    const std::filesystem::path& Path() const { return m_path; }
    /// Where Load put a damaged file; empty when it moved nothing.
    const std::filesystem::path& MovedAside() const { return m_movedAside; }

private:
    int Open();
    /// SQLITE_OK when the file holds our table or no table at all.
    int CheckOurs();
    /// The write-ahead log, syncing and our table.
    int Prepare();
    int ReadAll(Entries& out);
    /// Whether Commit may write: not while the file keeps entries unread since Load.
    bool MayWrite();
    /// Reads every entry without writing anything beside the file.
    bool ReadOnly(Entries& out);
    void Close();
    bool MoveAside();
    std::string LastError() const;

    std::filesystem::path m_path;
    std::filesystem::path m_movedAside;
    int m_busyTimeoutMs;
    std::string m_notOurs;      ///< why the last check found no store of ours
    bool m_keptUnread = false;  ///< Load failed and left the file in place
    bool m_unreadLogged = false;
    bool m_readOnlyAtLoad = false;
    bool m_hasTable = false;    ///< the open file holds our table
    sqlite3* m_db = nullptr;
};

} // namespace eng
