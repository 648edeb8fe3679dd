// The geo-IP service's answer: read into the stored record, which holds
// either a failure or country data in its form; written back and read again.
#include "FuzzQuiet.h"
#include "Technologies/TzGeoip/GeoipDb.h"
#include "platform/text/OutsideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::optional<nlohmann::json> body = eng::ParseOutsideJson(fuzz::Text(data, size), false);
    GeoipDb db;
    db.SaveToDisk(body ? &*body : nullptr);
    if (db.isDetectSuccess && !GeoipDb::Untrusted(db.country).empty()) __builtin_trap();
    GeoipDb again = ModelFromJsonText<GeoipDb>(ModelToJsonText(db));
    if (again.country.iso_code != db.country.iso_code || again.country.names.en != db.country.names.en)
        __builtin_trap();
    return 0;
}
