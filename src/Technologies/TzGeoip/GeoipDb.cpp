/*
 * Turns a parsed geo-IP reply into the country record and lists the record's fields for the model
 * store. SaveToDisk walks the reply with Member and AsText, which both accept a missing step, so
 * an unexpected shape leaves fields empty instead of throwing.
 */
#include "Technologies/TzGeoip/GeoipDb.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"

namespace {

using nlohmann::json;

// Null in gives null out, so lookups can be chained without checks between them. The result points
// into j and lives no longer than it.
const json* Member(const json* j, const char* name) {
    if (!j || !j->is_object()) return nullptr;
    auto it = j->find(name);
    return it == j->end() ? nullptr : &*it;
}

// A member as text: strings as they are, numbers in decimal; anything else
// (absent, null, an object) gives no text.
bool AsText(const json* j, std::string& out) {
    if (!j) return false;
    // Strings go through get because dump would wrap them in quotes; the number 42 dumps as 42.
    // When false is returned, out is untouched.
    if (j->is_string()) out = j->get<std::string>();
    else if (j->is_number_integer() || j->is_number_unsigned()) out = j->dump();
    else if (j->is_number_float() || j->is_boolean()) out = j->dump();
    else return false;
    return true;
}

} // namespace

void GeoipDb::SaveToDisk(const nlohmann::json* body) {
    const json* c = Member(body, "country");
    std::string iso;
    if (!AsText(Member(c, "iso_code"), iso) || iso.empty()) {
        isDetectSuccess = false;
    } else {
        // Built aside and moved in whole, so a name this reply lacks ends up empty instead of
        // keeping the previous country's.
        CountryData fresh;
        fresh.iso_code = iso;
        AsText(Member(c, "geoname_id"), fresh.geoname_id);
        const json* names = Member(c, "names");
        GeoipData::Names& n = fresh.names;
        // The reply spells the regional keys with a hyphen, unlike the stored keys in
        // Names::Fields(), so the two lists cannot be merged.
        const std::pair<const char*, std::string*> keys[] = {{"ja", &n.ja}, {"es", &n.es}, {"zh-CN", &n.zh_CN},
                                                             {"en", &n.en}, {"de", &n.de}, {"fr", &n.fr},
                                                             {"pt-BR", &n.pt_BR}, {"ru", &n.ru}};
        for (const auto& [key, field] : keys) AsText(Member(names, key), *field);
        country = std::move(fresh);
        isDetectSuccess = true;
    }
    // The store writes its own cached GeoipDb, so this saves these changes only if the record came
    // from GetModel. Failures are saved too.
    if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<GeoipDb>();
}

const ModelFieldTable<GeoipDb::CountryData>& GeoipDb::CountryData::Fields() {
    using R = CountryData;
    static const auto t = ModelFieldTable<R>()
        .Add("iso_code", &R::iso_code)
        .Add("geoname_id", &R::geoname_id)
        .Add("names", &R::names);
    return t;
}

const ModelFieldTable<GeoipDb>& GeoipDb::Fields() {
    using R = GeoipDb;
    static const auto t = ModelFieldTable<R>().Add("isDetectSuccess", &R::isDetectSuccess).Add("country", &R::country);
    return t;
}
