// Template members of TzDatastore (included by TzDatastore.h).
#include "platform/Log.h"

template <class T>
std::string TzDatastore::TextOf(const T& model) {
    if (TzKey::TzDatastoreSaveAsXml) return ModelToXml(model).Write(true);
    return ModelToJsonText(model);
}

template <class T>
TzDatastore::Model TzDatastore::MakeModel(std::shared_ptr<T> data) {
    Model m;
    m.name = T::TypeName;
    m.type = typeid(T);
    T* raw = data.get();
    m.data = std::move(data);
    m.toText = [raw] { return TextOf(*raw); };
    m.toJson = [raw] { return ModelToJson(*raw); };
    return m;
}

template <class T>
std::shared_ptr<T> TzDatastore::GetModel() {
    if (Model* m = Find(T::TypeName)) {
        if (m->type != typeid(T))
            throw std::logic_error(std::string("[TzDatastore] the cached model ") + T::TypeName + " has another type");
        return std::static_pointer_cast<T>(m->data);
    }
    return LoadModelFromDisk<T>();
}

template <class T>
std::shared_ptr<T> TzDatastore::LoadModelFromDisk() {
    const std::string name = T::TypeName;
    auto start = std::chrono::steady_clock::now();
    CountLog(name, false);

    std::shared_ptr<T> model;
    if (std::optional<std::string> text = StoredText(name)) {
        try {
            T read = TzKey::TzDatastoreSaveAsXml ? ModelFromXmlText<T>(*text) : ModelFromJsonText<T>(*text);
            model = std::make_shared<T>(std::move(read));
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("Failed to deserialize DB. Probably db XML contains type that cannot be cast "
                                        "to type in Model.\nCheck if you have changed your data type for your db "
                                        "schema. Error:\n") + e.what());
            KeepUnreadable(name, *text, e.what());
        }
        if (!model) {
            model = std::make_shared<T>();
            if (OnFailedToDeserializeDB) OnFailedToDeserializeDB();
        }
    } else {
        model = std::make_shared<T>();
        if (TzKey::IsDevMode) {
            try {
                (void)ModelToXml(*model).Write(true);
            } catch (const std::exception& e) {
                eng::Log::Error("[TzDatastore] LoadModelFromDisk() :: Unable to serialize model [ " + name +
                                " ], error=" + e.what());
            }
        }
    }

    if constexpr (requires(T& t, std::vector<std::string>& r) { t.RepairAfterLoad(r); }) {
        std::vector<std::string> repairs;
        model->RepairAfterLoad(repairs);
        for (const std::string& r : repairs) eng::Log::Warning("[TzDatastore] " + name + ": " + r);
    }

    Model entry = MakeModel(model);
    if (Model* old = Find(name)) *old = std::move(entry);
    else datamodels.push_back(std::move(entry));
    if (LogEnabled()) RecordAccess(start, name, false);
    return model;
}

template <class T>
void TzDatastore::SaveModelToDisk(float second) {
    if (const Model* m = Find(T::TypeName)) RequestSave(*m, second);
}

template <class T>
void TzDatastore::OverwriteModelToDisk(std::shared_ptr<T> newDataModel) {
    Model* m = Find(T::TypeName);
    if (!m || !newDataModel) return;
    *m = MakeModel(std::move(newDataModel));
    SaveModelNow(*m);
}

template <class T>
std::optional<std::string> TzDatastore::__ReadModelFromDiskAsXmlString() {
    return Files_ReadText(DsFilepath(T::TypeName));
}

template <class T>
void TzDatastore::__DeleteModelFromDisk() {
    DeleteStored(T::TypeName);
}

template <class T>
void TzDatastore::_PrintModelFromCache() {
    if (Model* m = Find(T::TypeName))
        TzTechUtil::ConvertObjectToXmlString(*std::static_pointer_cast<T>(m->data), std::string(T::TypeName), true);
}
