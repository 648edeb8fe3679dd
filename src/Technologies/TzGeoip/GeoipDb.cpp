/*
 * Turns a geo-IP reply into the stored country record. SaveToDisk walks the parsed JSON with
 * Member and AsText, fills a fresh CountryData, has Untrusted judge it and only then replaces the
 * record's country. Untrusted also serves TzGeoip::Init, which puts a record loaded from the store
 * through the same test. The two Fields tables tie the members to their keys for the model store.
 */
#include "Technologies/TzGeoip/GeoipDb.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "platform/Log.h"
#include "platform/text/OutsideText.h"

namespace {

using nlohmann::json;

// A null or non-object parent gives null, so lookups can be chained without a test at each level.
// The result points into the caller's document and lives no longer than it.
const json* Member(const json* j, const char* name) {
    if (!j || !j->is_object()) return nullptr;
    auto it = j->find(name);
    return it == j->end() ? nullptr : &*it;
}

// A member as text: strings as they are, numbers in decimal; anything else
// (absent, null, an object) gives no text.
bool AsText(const json* j, std::string& out) {
    // On false, out keeps what it held. A number 1234 becomes "1234"; a 1.5 or a true also becomes
    // text, and as a geoname id it is then refused by Untrusted.
    if (!j) return false;
    if (j->is_string()) out = j->get<std::string>();
    else if (j->is_number_integer() || j->is_number_unsigned()) out = j->dump();
    else if (j->is_number_float() || j->is_boolean()) out = j->dump();
    else return false;
    return true;
}

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Valid UTF-8 with no control character, so a name cannot draw on a terminal or start a log line.
bool IsPrintable(const std::string& text) {
    // The loop below reads unsigned bytes: where char is signed, the bytes of a multi-byte
    // character would be negative and count as less than 0x20.
    if (!eng::IsValidUtf8(text)) return false;
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

} // namespace

// The first failed check gives the reason. An empty id or name passes, but an empty code does not,
// so a default CountryData is refused.
std::string GeoipDb::Untrusted(const CountryData& c) {
    if (c.iso_code.size() != 2 || !IsAsciiLetter(c.iso_code[0]) || !IsAsciiLetter(c.iso_code[1]))
        return "the country code is not two letters";
    if (c.geoname_id.size() > MaxIdDigits) return "the geoname id is too long";
    for (char ch : c.geoname_id)
        if (ch < '0' || ch > '9') return "the geoname id is not digits";
    const GeoipData::Names& n = c.names;
    for (const std::string* name : {&n.ja, &n.es, &n.zh_CN, &n.en, &n.de, &n.fr, &n.pt_BR, &n.ru})
        if (name->size() > MaxNameBytes || !IsPrintable(*name)) return "a country name is not printable text";
    return {};
}

void GeoipDb::SaveToDisk(const nlohmann::json* body) {
    const json* c = Member(body, "country");
    std::string iso;
    if (!AsText(Member(c, "iso_code"), iso) || iso.empty()) {
        isDetectSuccess = false;
    } else {
        CountryData fresh;
        fresh.iso_code = iso;
        AsText(Member(c, "geoname_id"), fresh.geoname_id);
        const json* names = Member(c, "names");
        GeoipData::Names& n = fresh.names;
        // The reply spells two keys with a hyphen, "zh-CN" and "pt-BR", where the fields have an
        // underscore.
        const std::pair<const char*, std::string*> keys[] = {{"ja", &n.ja}, {"es", &n.es}, {"zh-CN", &n.zh_CN},
                                                             {"en", &n.en}, {"de", &n.de}, {"fr", &n.fr},
                                                             {"pt-BR", &n.pt_BR}, {"ru", &n.ru}};
        for (const auto& [key, field] : keys) {
            AsText(Member(names, key), *field);
            // A long name is cut, not refused: the country is still right.
            if (field->size() > MaxNameBytes) *field = eng::CutUtf8(*field, MaxNameBytes);
        }
        // Checked after the names were cut, so length alone cannot refuse a name. An id is not
        // cut, since a shortened one would be another id: 13 digits refuse the reply.
        std::string why = Untrusted(fresh);
        if (!why.empty()) {
            // A failed lookup, asked again: nothing of it is stored.
            eng::Log::Warning("[TzGeoip] the reply is refused (" + why + "); the earlier country is kept");
            isDetectSuccess = false;
        } else {
            country = std::move(fresh);
            isDetectSuccess = true;
        }
    }
    // Reached on failure too, so the cleared flag is saved as well.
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
