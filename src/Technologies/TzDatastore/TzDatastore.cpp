/*
 * Keeps a cache of records and moves them between memory and a key-value preferences store.
 * Immediate saves serialize a model into the store and then commit it; delayed saves first collect
 * in a buffer that a routine later writes with one commit. Both paths meet in WriteEntry, which
 * changes the entry, and Commit, which makes the change durable, so a WriteEntry without a
 * following Commit leaves the store with unsaved changes. The store is chosen on first use and
 * then kept, so UsePrefs has to run before that. Deleting clears the store, the cache and the
 * buffer together, since a leftover in either list could be written back.
 */
#include "Technologies/TzDatastore/TzDatastore.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/TzStats/TzStats.h"
#include "core/GameMgr.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

#include <cmath>
#include <cstdio>

namespace {
eng::Prefs* s_usePrefs = nullptr;
constexpr const char* kDelayRoutine = "_SaveModelToDiskDelay";
} // namespace

TzDatastore::TzDatastore() = default;
TzDatastore::~TzDatastore() = default;

// Keeps only the pointer, without taking ownership, so the object must outlive every datastore
// that picks it up. A datastore that has already resolved its store is not affected by a later
// call.
void TzDatastore::UsePrefs(eng::Prefs* prefs) { s_usePrefs = prefs; }

// Resolves the store once and remembers it in m_prefs. m_ownPrefs is filled only when no shared
// store was given, so its destruction never touches a shared one.
eng::Prefs& TzDatastore::Prefs() {
    if (!m_prefs) {
        if (s_usePrefs) {
            m_prefs = s_usePrefs;
        } else {
            if (!eng::Files::PersistentDataPath().empty()) {
                m_ownPrefs = std::make_unique<eng::Prefs>(eng::Prefs::InDataFolder());
            } else {
                eng::Log::Warning("[TzDatastore] no data folder set: records are kept in memory only");
                m_ownPrefs = std::make_unique<eng::Prefs>(eng::Prefs::InMemory());
            }
            m_prefs = m_ownPrefs.get();
        }
    }
    return *m_prefs;
}

std::string TzDatastore::DsFilepath(const std::string& typeName) {
    return DsDirectory() + "/" + typeName + (TzKey::TzDatastoreSaveAsXml ? ".xml" : ".json");
}

void TzDatastore::Init() {
    // The leading :: selects the record type, because inside this class GameDb names the member
    // function.
    m_gameDb = GetModel<::GameDb>();
    if (Prefs().ReadOnlyAtStart()) TellCannotSave();
}

void TzDatastore::TellCannotSave() {
    // The flag is set before the routine starts and is not cleared by a later successful save, so
    // a run of failing commits starts one notice.
    if (m_toldCannotSave) return;
    m_toldCannotSave = true;
    StartRoutine("TellCannotSave", ShowCannotSave());
}

eng::Routine TzDatastore::ShowCannotSave() {
    // The native bridge starts after the store: the notice waits for its first frame.
    co_await eng::EndOfFrame();
    if (TzNativeHelper* native = TechMgr::NativeHelper())
        native->ShowAlert(CannotSaveTitle, CannotSaveMessage, "OK", nullptr);
    else
        eng::Log::Warning(std::string("[TzDatastore] ") + CannotSaveMessage);
}

TzDatastore::Model* TzDatastore::Find(const std::string& name) {
    for (Model& m : datamodels)
        if (m.name == name) return &m;
    return nullptr;
}

const TzDatastore::Model* TzDatastore::Find(const std::string& name) const {
    for (const Model& m : datamodels)
        if (m.name == name) return &m;
    return nullptr;
}

std::vector<std::string> TzDatastore::CachedModelNames() const {
    std::vector<std::string> out;
    for (const Model& m : datamodels) out.push_back(m.name);
    return out;
}

// Three type names have counters of their own; for any other name the line is still logged, with
// count 0.
void TzDatastore::CountLog(const std::string& name, bool save) {
    if (!TzKey::EnableTzDatastoreCountLog) return;
    int count = 0;
    if (name == "AnalyticsAutoDB") count = save ? ++AnalyticsAutoDbSaveCount : ++AnalyticsAutoDbLoadCount;
    else if (name == "GameDb") count = save ? ++GameDbSaveCount : ++GameDbLoadCount;
    else if (name == "TzStatsDb") count = save ? ++StatsDbSaveCount : ++StatsDbLoadCount;
    eng::Log::Info((save ? "Save Log: " : "Load Log: ") + name + ", Count: " + std::to_string(count));
}

std::optional<std::string> TzDatastore::Files_ReadText(const std::string& name) {
    if (!eng::Files::FileExists(name)) return std::nullopt;
    return eng::Files::ReadText(name);
}

// An empty optional means that nothing is stored, which differs from a stored empty text. In the
// editor the text comes from the file of that model, while WriteEntry puts saves into the
// preferences store and does not update that file.
std::optional<std::string> TzDatastore::StoredText(const std::string& name) {
    if (TzPlatform::IsEditor) return Files_ReadText(DsFilepath(name));
    eng::Prefs& prefs = Prefs();
    if (!prefs.HasKey(name)) return std::nullopt;
    return prefs.GetString(name);
}

void TzDatastore::KeepUnreadable(const std::string& name, const std::string& text, const std::string& why) {
    eng::Prefs& prefs = Prefs();
    std::string key = name + ".unreadable";
    // Looks for a free key or one that already holds this same text, so repeated failures on one
    // text do not pile up copies. If "GameDb.unreadable" holds another text, the next key tried is
    // "GameDb.unreadable.2", then ".3".
    for (int n = 2; prefs.HasKey(key) && prefs.GetString(key) != text; ++n) key = name + ".unreadable." + std::to_string(n);
    prefs.SetString(key, text);
    Commit();
    eng::Log::Warning("[TzDatastore] stored record \"" + name + "\" could not be read (" + why +
                      "); starting from its defaults, the stored text is kept under \"" + key + "\"");
}

// Keeps only the single slowest access; on a tie the earlier one stays.
void TzDatastore::RecordAccess(std::chrono::steady_clock::time_point start, const std::string& name, bool write) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > m_maxDiskAccessTimeInMs) {
        m_maxDiskAccessTimeInMs = ms;
        m_maxDiskAccessModelName = name;
        m_maxDiskAccessIsWrite = write;
    }
}

double TzDatastore::AppTime() const {
    TzStats* stats = TechMgr::Stats();
    TzStatsDb* db = stats ? stats->db() : nullptr;
    // Without the stats plugin or its record the time is 0, so the flush rule in WriteEntry passes
    // on the first write and not again while that lasts.
    return db ? db->appTimeInSeconds : 0.0;
}

// Puts one record into the store and leaves the commit to the caller, so that several entries can
// share one. True means the entry was set, not that it has reached storage. A std::exception on
// the way is logged and turned into false, which lets a loop over models go on with the next.
bool TzDatastore::WriteEntry(const Model& model) {
    auto start = std::chrono::steady_clock::now();
    CountLog(model.name, true);
    try {
        // The records go into the preferences store, but _ReadAllModelsFromDiskAsXmlString returns
        // nothing unless this folder exists.
        if (!eng::Files::PersistentDataPath().empty()) eng::Files::CreateFolder(DsDirectory());
        std::string text = model.toText();
        Prefs().SetString(model.name, text);

        double appTime = AppTime();
        // The negative start value lets the first write through. The stored time is rounded down:
        // a flush at 60.9 s stores 60, so a write at 120.5 s counts as the next flush (60.5 > 60),
        // although only 59.6 s have passed. This affects the counters only, not whether the entry
        // is written.
        if (saveDataLastTimeInSeconds < 0 || appTime - saveDataLastTimeInSeconds > saveDataIntervalTimeInSeconds) {
            saveDataLastTimeInSeconds = static_cast<int>(std::floor(appTime));
            ++m_ruleFlushCount;
        }
        LogInfo("--- SetString Succed ---  StringLength = " + std::to_string(text.size()));
        ++m_writeToDiskCount;
    } catch (const std::exception& e) {
        eng::Log::Error("[TzDatastore] SaveModelToDisk() :: Unable to serialize model [ " + model.name +
                        " ], error=" + e.what());
        return false;
    }
    // The measured time covers serializing and setting the entry, not the commit that follows.
    if (LogEnabled()) RecordAccess(start, model.name, true);
    return true;
}

void TzDatastore::Commit() {
    eng::Prefs& prefs = Prefs();
    // After a failed save the changes stay pending, so the next Commit tries them again along with
    // anything newer.
    if (prefs.HasUnsavedChanges() && !prefs.Save()) {
        eng::Log::Error("[TzDatastore] the preferences store could not be written; the records stay pending");
        TellCannotSave();
    }
}

void TzDatastore::SaveModelNow(const Model& model) {
    if (WriteEntry(model)) Commit();
}

void TzDatastore::SaveGameDbToDiskIfOk() {
    if (const Model* m = Find(::GameDb::TypeName)) SaveModelNow(*m);
}

void TzDatastore::SaveAllModelsToDisk() {
    bool any = false;
    // WriteEntry stands on the left of || so that it runs for each model; the other way round, the
    // first success would skip the rest.
    for (const Model& m : datamodels) any = WriteEntry(m) || any;
    if (any) Commit();
}

void TzDatastore::SaveAllModelsToDisk(float second) {
    // Works on a copy, so the loop does not depend on the cache staying unchanged while requests
    // are handled. With a wait of 0 each model gets its own commit; otherwise they gather in the
    // buffer and share one.
    std::vector<Model> all = datamodels;
    for (const Model& m : all) RequestSave(m, second);
}

void TzDatastore::SaveModelToBuffer(const std::string& typeName) {
    const Model* m = Find(typeName);
    if (!m) return;
    bool verbose = LogEnabled() && TzKey::EnableTzDatastoreCountLog;
    for (const Model& w : waitToSaveDataModels)
        if (w.name == typeName) {
            if (verbose) eng::Log::Info("Already exist model: " + typeName + " in WaitingSaveArea");
            return;
        }
    waitToSaveDataModels.push_back(*m);
    if (verbose) eng::Log::Info("WaitingSaveArea add: " + typeName);
}

void TzDatastore::SaveBufferToDisk() {
    std::vector<Model> buffered;
    // Empties the member buffer before writing, so a request that arrives during the writes goes
    // into a fresh buffer instead of changing the list being walked.
    buffered.swap(waitToSaveDataModels);
    bool any = false;
    for (const Model& m : buffered) any = WriteEntry(m) || any;
    if (any) Commit();
}

void TzDatastore::RequestSave(const Model& model, float waitSecond) {
    if (waitSecond == 0) {
        SaveModelNow(model);
        return;
    }
    SaveModelToBuffer(model.name);
    if (waitSecond < 0) {
        // An end-of-frame request replaces a pending wait. If a 5 second save is waiting, its
        // models are still in the buffer and go out early with this one.
        StopRoutine(kDelayRoutine);
        StartRoutine(kDelayRoutine, _SaveModelToDiskDelay(waitSecond));
    } else if (!isStartSave) {
        StartRoutine(kDelayRoutine, _SaveModelToDiskDelay(waitSecond));
    }
}

eng::Routine TzDatastore::_SaveModelToDiskDelay(float waitSecond) {
    isStartSave = true;
    if (LogEnabled() && TzKey::EnableTzDatastoreCountLog) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(waitSecond));
        eng::Log::Info(std::string("Start waiting to save: ") + buf + " second");
    }
    if (waitSecond < 0) {
        // The first wait reaches the end of the current frame, the second the end of the next, so
        // requests from both frames can join the same write.
        co_await eng::EndOfFrame();
        co_await eng::EndOfFrame();
    } else {
        co_await eng::WaitSeconds(waitSecond);
    }
    SaveBufferToDisk();
    isStartSave = false;
}

std::optional<std::string> TzDatastore::_ReadAllModelsFromDiskAsXmlString() {
    if (!eng::Files::FolderExists(DsDirectory())) return std::nullopt;
    std::string out;
    for (const Model& m : datamodels) out += Prefs().GetString(m.name) + "\n\n\n";
    return out;
}

void TzDatastore::DeleteStored(const std::string& name) {
    std::string file = DsFilepath(name);
    if (eng::Files::FolderExists(DsDirectory()) && eng::Files::FileExists(file)) eng::Files::DeleteFile(file);
    Prefs().DeleteKey(name);
    Commit();
    // The cached entry has to go too, or the next save of all models would store the record again.
    std::erase_if(datamodels, [&](const Model& m) { return m.name == name; });
    // A pending delayed write would bring the deleted entry back.
    std::erase_if(waitToSaveDataModels, [&](const Model& m) { return m.name == name; });
}

void TzDatastore::__DeleteAllModelsFromDisk() {
    if (eng::Files::FolderExists(DsDirectory())) eng::Files::DeleteFolder(DsDirectory());
    datamodels.clear();
    waitToSaveDataModels.clear();
    Prefs().DeleteAll();
    Commit();
    // Fetches the GameDb model again after the cache was cleared; otherwise m_gameDb would still
    // hold the old record, which saves no longer cover.
    Init();
}

void TzDatastore::_PrintAllData() {
    eng::Log::Info("[TzDatastore] All Data on disk:\n\n" + _ReadAllModelsFromDiskAsXmlString().value_or("") + "\n\n");
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("Data printed on log. See log.");
}

void TzDatastore::_DeleteAllData() {
    __DeleteAllModelsFromDisk();
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("[TzDatastore] All data reset. Please restart app.");
}

void TzDatastore::_DeleteAllDataAndInitGameMgr() {
    // The wipe comes first, so that the game manager initialises against the new record.
    __DeleteAllModelsFromDisk();
    if (GameMgr* mgr = Singleton<GameMgr>::Instance()) mgr->Init();
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("[TzDatastore] All data reset. Init GameMgr.");
}

void TzDatastore::_OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) return;
    // Saves at once rather than through the delayed routine, which needs further frames to finish.
    SaveAllModelsToDisk();
    if (!LogEnabled()) return;
    if (m_writeToDiskCount > 50) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.0f", m_maxDiskAccessTimeInMs);
        eng::Log::Info("[TzDatastore] Session WriteToDiskCount = [ " + std::to_string(m_writeToDiskCount) +
                       " ] times\n(If this number is too large, write to disk might be called too many times.)\n\n"
                       "Longest disk Access: Time=[ " + ms + "ms ], Model=[ " + m_maxDiskAccessModelName +
                       " ], Access=[ " + (m_maxDiskAccessIsWrite ? "write" : "read") + " ]\n");
    }
    // Reset on each pause with logging on, even when the count was too low for a report; with
    // logging off it keeps growing. The longest access time is not reset.
    m_writeToDiskCount = 0;
}

void TzDatastore::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzDatastore ]");
    // The callbacks keep raw pointers to this object and the panel, so both must live as long as
    // the buttons can be pressed.
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("Datastore Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddButton("Save all models to disk", [this] { SaveAllModelsToDisk(); });
    b->AddButton("Print all Db", [this] { _PrintAllData(); });
    b->AddSpacing();
    b->AddButton("Reset all Data", [this] { _DeleteAllDataAndInitGameMgr(); });
}

nlohmann::json TzDatastore::DumpRecords() {
    nlohmann::json records = nlohmann::json::object();
    for (const Model& m : datamodels) {
        if (TzKey::TzDatastoreSaveAsXml) records[m.name] = m.toText();
        else records[m.name] = m.toJson();
    }
    nlohmann::json keys = nlohmann::json::array();
    for (const std::string& k : Prefs().Keys()) keys.push_back(k);
    // nlohmann::json turns a list of pairs that each start with a string into an object, so this
    // yields two named members and not nested arrays.
    return {{"records", records}, {"prefsKeys", keys}};
}
