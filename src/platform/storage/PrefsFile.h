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
    /// is not a readable store is renamed "<name>.corrupt-<UTC time>" and an empty
    /// store takes its place. Empty when the file cannot be used at all (logged).
    Entries Load();

    /// Writes in one transaction: every entry is removed first when `clearFirst`,
    /// then the changes apply in order. False (logged, file unchanged) on failure.
    bool Commit(bool clearFirst, const std::vector<Change>& changes);

    const std::filesystem::path& Path() const { return m_path; }
    /// Where Load put a damaged file; empty when it moved nothing.
    const std::filesystem::path& MovedAside() const { return m_movedAside; }

private:
    int Open();
    int ReadAll(Entries& out);
    void Close();
    bool MoveAside();
    std::string LastError() const;

    std::filesystem::path m_path;
    std::filesystem::path m_movedAside;
    int m_busyTimeoutMs;
    sqlite3* m_db = nullptr;
};

} // namespace eng
