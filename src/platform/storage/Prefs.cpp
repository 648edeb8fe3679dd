/*
 * Serves reads and writes from a sorted in-memory map and sends only the differences to the file.
 * Setters and deletes change m_entries at once and note the key in m_dirty; Save() then turns each
 * noted key into a write or a deletion, depending on whether the map still holds it. Numbers
 * travel through the same string entries. Without a file, m_file and m_checkpointer stay null and
 * Save() just clears the pending marks.
 */
#include "platform/storage/Prefs.h"

#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefsCheckpointer.h"
#include "platform/storage/PrefsFile.h"

#include <charconv>
#include <system_error>

namespace eng {
namespace {

template <typename T>
T ParseOr(std::string_view key, const std::string& text, T def, const char* typeName) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both checks are needed: from_chars reads "12abc" as 12 without an error but stops before the
    // end, so that text gives def, as do empty text and an int out of range.
    if (ec == std::errc{} && ptr == end) return value;
    Log::Warning("[Prefs] Entry '" + std::string(key) + "' holds \"" + text + "\", not " + typeName +
                 "; using the default.");
    return def;
}

} // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const PrefsDef& def) {
    if (def.file.empty()) return;
    m_file = std::make_unique<PrefsFile>(def.file, def.busyTimeoutMs);
    m_entries = m_file->Load();
    m_checkpointer = std::make_unique<PrefsCheckpointer>(
        PrefsCheckpointerDef{.file = def.file, .quietMs = def.checkpointQuietMs, .busyTimeoutMs = def.busyTimeoutMs});
}

Prefs Prefs::InMemory() { return Prefs(); }

Prefs Prefs::InDataFolder() {
    const auto& folder = Files::PersistentDataPath();
    if (folder.empty()) {
        Log::Error("[Prefs] No persistent data folder is set; preferences are kept in memory only.");
        return Prefs();
    }
    return Prefs(PrefsDef{.file = folder / FileName});
}

Prefs::~Prefs() {
    // A moved-from store has a null m_file, so only the object that took over the file saves here.
    if (m_file && HasUnsavedChanges()) Save();
}

Prefs::Prefs(Prefs&&) noexcept = default;

bool Prefs::HasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? std::string(def) : it->second;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) m_entries.emplace(std::string(key), std::string(value));
    else it->second.assign(value);
    MarkDirty(key);
}

int Prefs::GetInt(std::string_view key, int def) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? def : ParseOr(key, it->second, def, "a whole number");
}

void Prefs::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

float Prefs::GetFloat(std::string_view key, float def) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? def : ParseOr(key, it->second, def, "a number");
}

void Prefs::SetFloat(std::string_view key, float value) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    SetString(key, ec == std::errc{} ? std::string_view(buf, static_cast<size_t>(ptr - buf)) : "0");
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    MarkDirty(key);
}

void Prefs::DeleteAll() {
    m_entries.clear();
    // The pending clear already covers earlier changes. Keys set after this are marked again and
    // Save() writes them after the clear: DeleteAll() then SetInt("a", 1) leaves just "a" in the
    // file.
    m_dirty.clear();
    m_clearPending = true;
}

void Prefs::MarkDirty(std::string_view key) {
    // The lookup takes the string_view directly, so a key already marked costs no new string.
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

bool Prefs::HasUnsavedChanges() const { return m_clearPending || !m_dirty.empty(); }

bool Prefs::Save() {
    if (!HasUnsavedChanges()) return true;
    if (m_file) {
        std::vector<PrefsFile::Change> changes;
        changes.reserve(m_dirty.size());
        for (const auto& key : m_dirty) {
            auto it = m_entries.find(key);
            // A key set and deleted between two saves also lands here; deleting a row the file
            // lacks does no harm.
            if (it == m_entries.end()) changes.push_back({key, std::nullopt});
            else changes.push_back({key, it->second});
        }
        m_lastSaveFailed = !m_file->Commit(m_clearPending, changes);
        // Leaving before the marks are cleared keeps the whole batch, clear included, for the next
        // Save().
        if (m_lastSaveFailed) return false;
        m_checkpointer->Saved();
    }
    m_dirty.clear();
    m_clearPending = false;
    return true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& [key, value] : m_entries) keys.push_back(key);
    return keys;
}

std::filesystem::path Prefs::File() const { return m_file ? m_file->Path() : std::filesystem::path{}; }

int Prefs::CheckpointsCompleted() const { return m_checkpointer ? m_checkpointer->Completed() : 0; }

bool Prefs::ReadOnlyAtStart() const { return m_file && m_file->ReadOnlyAtLoad(); }

std::filesystem::path Prefs::MovedAsideFile() const {
    return m_file ? m_file->MovedAside() : std::filesystem::path{};
}

} // namespace eng
