// Stored records: JSON (and the XML form) to record, repaired as on load,
// written back and read again.
#include "FuzzQuiet.h"
#include "Technologies/TzStats/TzStatsDb.h"
#include "core/GameDb.h"

namespace {

template <class T>
void RoundTrip(const std::string& text, bool xml) {
    try {
        T r = xml ? ModelFromXmlText<T>(text) : ModelFromJsonText<T>(text);
        std::vector<std::string> repairs;
        r.RepairAfterLoad(repairs);
        std::string again = ModelToJsonText(r);
        (void)ModelToJson(r).dump();
        (void)ModelFromJsonText<T>(again);
    } catch (const ModelReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    // The first byte picks the record and the form.
    std::string text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: RoundTrip<GameDb>(text, false); break;
    case 1: RoundTrip<TzStatsDb>(text, false); break;
    case 2: RoundTrip<GameDb>(text, true); break;
    default: RoundTrip<TzStatsDb>(text, true); break;
    }
    return 0;
}
