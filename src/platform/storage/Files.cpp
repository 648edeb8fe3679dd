/*
 * Carries out file work below one root folder kept in Root(). Operations that take a name first
 * pass it through Resolve, which turns it into a full path or refuses it, and act only on the
 * result. Both write calls end in WriteWhole, which fills a temporary file and renames it over the
 * target; ReadBytes goes through ReadText. SetPersistentDataPath must succeed before anything else
 * is of use, and it also sweeps up temporary files whose process has ended. Errors come back as
 * false or an empty result, not as exceptions from the filesystem calls that take an error code.
 */
#include "platform/storage/Files.h"

#include "platform/Log.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A local static is built on first use, so the path is ready even when asked for during static
// initialisation.
fs::path& Root() {
    static fs::path s_root;
    return s_root;
}

// Components without the empty and "." ones, so "/a/./b/" and "/a/b" compare equal.
std::vector<fs::path> Parts(const fs::path& p) {
    std::vector<fs::path> parts;
    for (const auto& part : p)
        if (!part.empty() && part != ".") parts.push_back(part);
    return parts;
}

// Compares whole components, so "/data-old" is not within "/data" although the text begins alike;
// a folder is within itself. The test is on names only and does not follow links, which is why
// Resolve also runs it on canonical paths.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto p = Parts(path);
    auto f = Parts(folder);
    return p.size() >= f.size() && std::equal(f.begin(), f.end(), p.begin());
}

void Refuse(std::string_view name, std::string_view why) {
    Log::Error("[Files] Refused path \"" + std::string(name) + "\": " + std::string(why) + ".");
}

std::string Errno() { return std::strerror(errno); }

// write may take fewer bytes than asked, so the loop moves on by what was taken, and it retries a
// call broken off by a signal. A size of 0 succeeds at once, leaving an empty file.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

const std::filesystem::path& Files::PersistentDataPath() { return Root(); }

bool Files::SetPersistentDataPath(const std::filesystem::path& folder) {
    std::error_code ec;
    fs::path root = fs::absolute(folder, ec).lexically_normal();
    // The second condition keeps "/" itself from being trimmed.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path(); // "a/b/" -> "a/b"
    if (ec || folder.empty()) {
        Log::Error("[Files] Invalid data folder \"" + folder.string() + "\".");
        return false;
    }
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        Log::Error("[Files] Cannot create the data folder \"" + root.string() + "\": " + ec.message());
        return false;
    }
    // Set only once the folder is known to exist, so a failed call leaves the earlier root in use.
    Root() = root;
    RemoveStaleTemps(root);
    return true;
}

namespace {

// The process id in a name WriteWhole gave its temporary file
// ("<name>.tmp-<pid>-<n>"), or 0 when the name is not one of ours.
pid_t TempOwner(const std::string& name) {
    // Searches from the end, so a target whose own name holds ".tmp-" still parses by its last
    // suffix. For "save.json.tmp-4321-7", at is 9, rest is "4321-7", dash is 4 and the result is
    // 4321.
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return 0;
    std::string_view rest = std::string_view(name).substr(at + 5);
    size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    auto digits = [](std::string_view v) { return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    // At most nine digits are accepted, so the largest value, 999999999, fits a 32-bit pid_t and
    // stol cannot overflow.
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

} // namespace

void Files::RemoveStaleTemps(const std::filesystem::path& root) {
    // A write killed between its temporary file and the rename leaves the file
    // behind for good. Those of a process that still runs are its writes in flight.
    std::error_code ec;
    auto sweep = [](const fs::path& folder) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            pid_t owner = TempOwner(name);
            // An owner of 0 must not reach kill, where it would mean the caller's whole process
            // group.
            if (owner <= 0 || !it->is_regular_file(ec)) continue;
            // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means
            // it is gone; a refusal such as EPERM means it runs under another user, so the file
            // stays.
            if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
            std::error_code rm;
            if (fs::remove(it->path(), rm))
                Log::Info("[Files] Removed the temporary file \"" + it->path().string() + "\" of an ended write.");
        }
    };
    sweep(root);
    // Covers the root's direct subfolders, one level down. Linked folders are left out, as they
    // may lead elsewhere.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry that cannot be queried does not end the walk.
        std::error_code dirEc;
        if (it->is_directory(dirEc) && !it->is_symlink(dirEc)) sweep(it->path());
    }
}

std::filesystem::path Files::DefaultPersistentDataPath() {
    char* pref = SDL_GetPrefPath("Vardune", "Tamblo");
    if (!pref) {
        Log::Error(std::string("[Files] SDL has no per-user data folder: ") + SDL_GetError());
        return {};
    }
    // The path holds its own copy, so SDL's buffer can be freed right after.
    fs::path path(pref);
    SDL_free(pref);
    return path;
}

// With the root "/data", "/TzRemote/a.xml" becomes "/data/TzRemote/a.xml", while "/data/a.xml"
// stays as given. The returned path is the tidied name, not the canonical one, so a link in it is
// still a link to the caller.
std::optional<std::filesystem::path> Files::Resolve(std::string_view name) {
    const fs::path& root = Root();
    if (root.empty()) {
        Log::Error("[Files] No persistent data folder is set; cannot use \"" + std::string(name) + "\".");
        return std::nullopt;
    }
    fs::path given{std::string(name)};
    std::string problem;
    // System calls stop at a NUL, so the path opened would differ from the one checked. The ".."
    // test looks at whole components, so a name like "a..b" passes.
    if (name.find('\0') != std::string_view::npos) problem = "it holds a NUL character";
    else if (name.find('\\') != std::string_view::npos) problem = "it holds a backslash";
    else if (std::find(given.begin(), given.end(), "..") != given.end()) problem = "'..' is not allowed";

    // A full path into the folder is used as it is; any other leading '/' means the folder's root.
    fs::path full = given.is_absolute() && IsWithin(given, root) ? given : root / given.relative_path();
    // Normalising folds ".." away, so the test for it has to look at the name as given, above.
    full = full.lexically_normal();

    // A link inside the folder must not lead out of it.
    if (problem.empty()) {
        std::error_code ec;
        // weakly_canonical resolves the part that exists and accepts a missing tail, so files
        // about to be created pass. The root is resolved too, since it may itself be reached
        // through a link.
        fs::path realRoot = fs::weakly_canonical(root, ec);
        fs::path realFull = ec ? fs::path{} : fs::weakly_canonical(full, ec);
        if (ec) problem = "it cannot be resolved (" + ec.message() + ")";
        else if (!IsWithin(realFull, realRoot)) problem = "it leads outside the data folder";
    }
    if (!problem.empty()) {
        Refuse(name, problem);
        return std::nullopt;
    }
    return full;
}

bool Files::FileExists(std::string_view name) {
    auto path = Resolve(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool Files::FolderExists(std::string_view name) {
    auto path = Resolve(name);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

std::optional<std::string> Files::ReadText(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::exists(*path, ec)) return std::nullopt;
    if (!fs::is_regular_file(*path, ec)) {
        Log::Error("[Files] \"" + path->string() + "\" is not a file.");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string text;
    if (in) {
        in.seekg(0, std::ios::end);
        // tellg gives -1 on failure, which is clamped to 0 so that resize never sees a huge size;
        // the stream stays failed and is caught below.
        text.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Catches a failed open as well as a short read, so part of a file is never returned. An empty
    // file reads well and gives an empty string, unlike a missing one.
    if (!in) {
        Log::Error("[Files] Cannot read \"" + path->string() + "\".");
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(std::string_view name) {
    auto text = ReadText(name);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteText(std::string_view name, std::string_view text) {
    return WriteWhole(name, text.data(), text.size());
}

bool Files::WriteBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
    return WriteWhole(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::WriteWhole(std::string_view name, const char* data, size_t size) {
    auto path = Resolve(name);
    if (!path) return false;
    // A name ending in a slash has no file name. The root given by its full path, "/data", does
    // have one, hence the second test.
    if (!path->has_filename() || Parts(*path) == Parts(Root()))
        {
        Refuse(name, "it names a folder");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        Log::Error("[Files] Cannot create the folder of \"" + path->string() + "\": " + ec.message());
        return false;
    }

    static std::atomic<unsigned> s_counter{0};
    // Lies beside the target so that the rename stays on one filesystem. The process id and
    // counter keep names apart between processes and calls; TempOwner parses this form, so the two
    // must change together.
    fs::path temp = path->string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++);
    // O_EXCL makes the open fail rather than write into a file that already exists.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Files] Cannot write \"" + path->string() + "\": " + Errno());
        return false;
    }
    // fsync before the rename, so a power cut leaves the old file or the whole new one.
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // Taken before close and remove, which may overwrite errno.
    std::string why = ok ? "" : Errno();
    // close can report a write error that came late; an earlier error keeps its own message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno();
    }
    if (ok) {
        fs::rename(temp, *path, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        Log::Error("[Files] Cannot write \"" + path->string() + "\": " + why);
    }
    return ok;
}

std::optional<Files::TimePoint> Files::LastWriteTime(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto stamp = fs::last_write_time(*path, ec);
    if (ec) return std::nullopt;
    // The file clock may have another epoch and tick than the system clock, so the stamp is
    // converted first and then cast to TimePoint's resolution.
    return std::chrono::time_point_cast<TimePoint::duration>(std::chrono::file_clock::to_sys(stamp));
}

bool Files::CreateFolder(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    // Judged by the state afterwards, because create_directories also returns false for a folder
    // that was already there.
    if (fs::is_directory(*path, ec)) return true;
    Log::Error("[Files] Cannot create the folder \"" + path->string() + "\"" + (ec ? ": " + ec.message() : "."));
    return false;
}

bool Files::DeleteFolder(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return false;
    if (Parts(*path) == Parts(Root())) {
        Refuse(name, "the data folder itself cannot be deleted");
        return false;
    }
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link to a folder is refused here instead of
    // being followed.
    auto status = fs::symlink_status(*path, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_directory(status)) {
        Refuse(name, "it is not a folder");
        return false;
    }
    fs::remove_all(*path, ec);
    if (!ec) return true;
    Log::Error("[Files] Cannot delete the folder \"" + path->string() + "\": " + ec.message());
    return false;
}

bool Files::DeleteFile(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    // The link itself is examined, so a link is removed even when it points to a folder, and its
    // target is left alone.
    auto status = fs::symlink_status(*path, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        Refuse(name, "it is a folder");
        return false;
    }
    fs::remove(*path, ec);
    if (!ec) return true;
    Log::Error("[Files] Cannot delete \"" + path->string() + "\": " + ec.message());
    return false;
}

std::vector<std::string> Files::ListFolder(std::string_view name) {
    std::vector<std::string> names;
    auto path = Resolve(name);
    if (!path) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified, so the names are sorted. The order is bytewise: "B" comes
    // before "a".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace eng
