#pragma once
// The model store: every persistent record ("model") is loaded and saved
// through it, one preferences entry per model type, keyed by the type name and
// holding the record as JSON (XML when TzKey::TzDatastoreSaveAsXml).
//
// Durability: a save that happens writes the entry and commits the
// preferences store (eng::Prefs::Save) before it returns, so a record that
// was saved survives the process being killed at any later moment. The
// end-of-frame coalescing and the flush rule stay as they were observed
// (saveDataLastTimeInSeconds moves only when the rule flushes), but they no
// longer decide whether a record reaches the file.
//
// An unreadable stored text gives the record's defaults, a warning naming the
// key, and a copy of the text under "<key>.unreadable" (".unreadable.2", ...)
// so that nothing is destroyed.
#include "Technologies/BasePlugin.h"
#include "Technologies/ModelFields.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzTechUtil.h"
#include "core/GameDb.h"
#include "platform/anim/Routine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {
class Prefs;
}

class TzDatastore final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzDatastore";
    using TzDatastoreDelegate = std::function<void()>;

    TzDatastore();
    ~TzDatastore() override;

    /// The preferences store the next initialised model stores use (the app's
    /// store). Null: each store opens "prefs.sqlite3" in the data folder itself,
    /// or keeps its entries in memory (with a warning) when no folder is set.
    static void UsePrefs(eng::Prefs* prefs);
    eng::Prefs& Prefs();

    /// Invoked when a stored model fails to load.
    TzDatastoreDelegate OnFailedToDeserializeDB;

    int GameDbSaveCount = 0, GameDbLoadCount = 0;
    int AnalyticsAutoDbSaveCount = 0, AnalyticsAutoDbLoadCount = 0;
    int StatsDbSaveCount = 0, StatsDbLoadCount = 0;
    /// App time (whole seconds) of the last flush by the flush rule; -1 until the first.
    int saveDataLastTimeInSeconds = -1;
    /// Least app time between two flushes by the rule, seconds.
    int saveDataIntervalTimeInSeconds = 60;
    /// A delayed-save routine has started and not yet written.
    bool isStartSave = false;

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The saved game loaded by Init. Only valid after Init.
    ::GameDb& GameDb() { return *m_gameDb; }
    std::shared_ptr<::GameDb> GameDbShared() const { return m_gameDb; }
    void SaveGameDbToDiskIfOk();

    /// The cached model of type T, loaded (or made with its defaults) on first request. Never null.
    template <class T>
    std::shared_ptr<T> GetModel();
    /// Saves the cached T at the end of the next frame, once however many requests came; nothing when T is not cached.
    template <class T>
    void SaveModelToDisk() { SaveModelToDisk<T>(-1); }
    /// The same with a wait: 0 = now, below 0 = end of the next frame, above 0 = that many seconds of game time.
    template <class T>
    void SaveModelToDisk(float second);
    /// Replaces the cached T with `newDataModel` and saves it now; nothing when T is not cached.
    template <class T>
    void OverwriteModelToDisk(std::shared_ptr<T> newDataModel);
    void SaveAllModelsToDisk();
    void SaveAllModelsToDisk(float second);
    /// Puts a cached model into the delayed-save buffer (the first one of a type stays).
    void SaveModelToBuffer(const std::string& typeName);
    void SaveBufferToDisk();

    template <class T>
    std::optional<std::string> __ReadModelFromDiskAsXmlString();
    std::optional<std::string> _ReadAllModelsFromDiskAsXmlString();
    template <class T>
    void __DeleteModelFromDisk();
    void __DeleteAllModelsFromDisk();
    template <class T>
    void _PrintModelFromCache();
    void _PrintAllData();
    void _DeleteAllData();
    void _DeleteAllDataAndInitGameMgr();

    double maxDiskAccessTimeInMs() const { return m_maxDiskAccessTimeInMs; }
    const std::string& maxDiskAccessModelName() const { return m_maxDiskAccessModelName; }
    /// Entries written since the last report.
    int WriteToDiskCount() const { return m_writeToDiskCount; }
    /// How often the flush rule has flushed in this run.
    int RuleFlushCount() const { return m_ruleFlushCount; }
    /// Type names in cache order.
    std::vector<std::string> CachedModelNames() const;
    bool IsCached(const std::string& typeName) const { return Find(typeName) != nullptr; }

    /// For the state dump: {"records": {type: the record as it would be stored},
    /// "prefsKeys": [every preferences key]}. XML records appear as text.
    nlohmann::json DumpRecords();

    /// The notice shown once a run when saves cannot reach storage.
    static constexpr const char* CannotSaveTitle = "Progress not saved";
    static constexpr const char* CannotSaveMessage =
        "Your progress cannot be saved right now: the device's storage is full or cannot be written. "
        "You can keep playing; the game keeps trying to save.";

    /// Name of the editor folder and file of a model (read only in the editor).
    static std::string DsDirectory() { return "/Datastores"; }
    static std::string DsFilepath(const std::string& typeName);

private:
    struct Model {
        std::string name;
        std::type_index type = typeid(void);
        std::shared_ptr<void> data;
        std::function<std::string()> toText; ///< the stored form, JSON or XML by the switch of the moment
        std::function<nlohmann::json()> toJson;
    };

    template <class T>
    static Model MakeModel(std::shared_ptr<T> data);
    template <class T>
    std::shared_ptr<T> LoadModelFromDisk();
    template <class T>
    static std::string TextOf(const T& model);

    Model* Find(const std::string& name);
    const Model* Find(const std::string& name) const;
    void CountLog(const std::string& name, bool save);
    std::optional<std::string> StoredText(const std::string& name);
    void KeepUnreadable(const std::string& name, const std::string& text, const std::string& why);
    void RecordAccess(std::chrono::steady_clock::time_point start, const std::string& name, bool write);
    double AppTime() const;
    static std::optional<std::string> Files_ReadText(const std::string& name);
    void DeleteStored(const std::string& name);

    /// Writes the entry (no commit); false when the model cannot be written.
    bool WriteEntry(const Model& model);
    /// Commits the preferences store (every successful save ends here).
    void Commit();
    /// Tells the player, once a run, that progress cannot be saved right now.
    void TellCannotSave();
    eng::Routine ShowCannotSave();
    /// The immediate write of one model: entry plus commit.
    void SaveModelNow(const Model& model);
    /// The dispatcher of requested writes.
    void RequestSave(const Model& model, float waitSecond);
    eng::Routine _SaveModelToDiskDelay(float waitSecond);

    std::vector<Model> datamodels;           ///< the cache, in order of first load
    std::vector<Model> waitToSaveDataModels; ///< the delayed-save buffer, in order of request
    std::shared_ptr<::GameDb> m_gameDb;
    bool m_toldCannotSave = false;
    double m_maxDiskAccessTimeInMs = 0;
    std::string m_maxDiskAccessModelName;
    bool m_maxDiskAccessIsWrite = true;
    int m_writeToDiskCount = 0;
    int m_ruleFlushCount = 0;
    std::unique_ptr<eng::Prefs> m_ownPrefs;
    eng::Prefs* m_prefs = nullptr;
};

#include "Technologies/TzDatastore/TzDatastore.inl"
