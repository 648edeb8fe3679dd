// The service layer's stored records: JSON (and the XML form) to record,
// written back and read again.
#include "FuzzQuiet.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzGeoip/GeoipDb.h"
#include "Technologies/TzRateUs/TzRateUsDb.h"
#include "Technologies/TzTuner/TunerDB.h"

namespace {

template <class T>
void RoundTrip(const std::string& text, bool xml) {
    try {
        T r = xml ? ModelFromXmlText<T>(text) : ModelFromJsonText<T>(text);
        if constexpr (requires(T& t, std::vector<std::string>& v) { t.RepairAfterLoad(v); }) {
            std::vector<std::string> repairs;
            r.RepairAfterLoad(repairs);
        }
        std::string again = ModelToJsonText(r);
        (void)ModelToXml(r).Write(true);
        T back = ModelFromJsonText<T>(again);
        // What this program wrote, it reads back to the same text.
        if (ModelToJsonText(back) != again) __builtin_trap();
    } catch (const ModelReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    // The first byte picks the record and the form.
    std::string text = fuzz::Text(data + 1, size - 1);
    bool xml = data[0] & 4;
    switch (data[0] % 4) {
    case 0: RoundTrip<TzRateUsDb>(text, xml); break;
    case 1: RoundTrip<GeoipDb>(text, xml); break;
    case 2: RoundTrip<AnalyticsAutoDB>(text, xml); break;
    default: RoundTrip<TunerDB>(text, xml); break;
    }
    return 0;
}
