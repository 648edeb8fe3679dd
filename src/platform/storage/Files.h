#pragma once
// Files in the app's persistent data folder. Game code names files relative to
// that folder, usually with a leading '/' ("/TzRemote/RemoteConfig.xml"); a full
// path that lies inside the folder is accepted as well. Names can come from
// downloaded configuration, so any name that would reach outside the folder
// ('..' parts, a link leading out) is refused with an error line. Any other
// name with a leading '/' means the folder's root, so "/etc/x" stays inside.
// Main thread only (the folder is process-wide state).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Files {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The data folder every name is relative to; empty until the app sets it,
    /// and while empty every operation fails with an error line.
    static const std::filesystem::path& PersistentDataPath();
    /// Set by the app at start-up (default or `--data-dir`) and by tests. The
    /// folder is created when missing; false (logged) when that fails. Temporary
    /// files that a killed write left in it or its subfolders are removed.
    static bool SetPersistentDataPath(const std::filesystem::path& folder);
    /// SDL's per-user folder for "Vardune"/"Tamblo"; empty (logged) when SDL has none.
    static std::filesystem::path DefaultPersistentDataPath();

    /// The full path of a game name, or none (logged) when it leaves the data folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);

    static bool FileExists(std::string_view name);
    static bool FolderExists(std::string_view name);

    /// Whole-file reads; none when the file is missing or unreadable (missing is
    /// not logged, a read error is).
    static std::optional<std::string> ReadText(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view name);

    /// Replaces the file atomically (a temporary file in the same folder, then a
    /// rename): a reader sees the old or the new content, never a part. Missing
    /// parent folders are created. False (logged) on failure, old file intact.
    static bool WriteText(std::string_view name, std::string_view text);
    static bool WriteBytes(std::string_view name, std::span<const std::uint8_t> bytes);

    /// The file's last modification time (UTC); none when it does not exist.
    static std::optional<TimePoint> LastWriteTime(std::string_view name);

    /// Creates the folder with its parents; true when it exists afterwards.
    static bool CreateFolder(std::string_view name);
    /// Deletes the folder with everything in it; true when it is gone afterwards
    /// (also when it never existed). Refuses a file and the data folder itself.
    static bool DeleteFolder(std::string_view name);
    /// Deletes one file; true when it is gone afterwards. Refuses a folder.
    static bool DeleteFile(std::string_view name);
    /// Names of the entries of a folder (files and folders), sorted; empty when
    /// the folder does not exist.
    static std::vector<std::string> ListFolder(std::string_view name);

private:
    static void RemoveStaleTemps(const std::filesystem::path& root);
    static bool WriteWhole(std::string_view name, const char* data, size_t size);
};

} // namespace eng
