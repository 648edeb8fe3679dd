// The cross-promotion configuration (XML from the SDK server) and the
// record it fills: read, merged into the record as a start does, written and
// read back. Whatever was read, the written record must read again.
#include "FuzzQuiet.h"
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "Technologies/TzCrossSell/TzCrossSellDb.h"

#include <cstdlib>

namespace {

void Config(const std::string& text) {
    TzCrossSellConfig c;
    try {
        c = TzCrossSellConfig::FromXml(text);
    } catch (const ModelReadError&) {
        return;
    }
    if (c.appConfigs.size() > TzCrossSellConfig::MaxApps) std::abort();
    TzCrossSellDb db;
    if (auto skus = TzCrossSellConfig::PriorityListFor(c.crossPriorities, "tamblo"))
        for (const std::string& sku : *skus) db.appData.push_back(CsAppData{.sku = sku});
    for (const CsAppConfig& a : c.appConfigs)
        db.appData.push_back(CsAppData{.sku = a.sku, .fullAdHash = a.fullAdPortraitHash, .fullAdFilename = a.fullAdPortraitUrl});
    db.clickedYesStrings = c.configSource;
    (void)ModelFromJsonText<TzCrossSellDb>(ModelToJsonText(db));
    (void)ModelToJson(db).dump();
    (void)ModelToXml(c).Write(true);
}

void Record(const std::string& text, bool xml) {
    TzCrossSellDb r;
    try {
        r = xml ? ModelFromXmlText<TzCrossSellDb>(text) : ModelFromJsonText<TzCrossSellDb>(text);
    } catch (const ModelReadError&) {
        return;
    }
    const std::string again = ModelToJsonText(r);
    if (ModelToJsonText(ModelFromJsonText<TzCrossSellDb>(again)) != again) std::abort();
    (void)ModelToXml(r).Write(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    // The first byte picks the reader.
    std::string text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: Config(text); break;
    case 1: Record(text, false); break;
    default: Record(text, true); break;
    }
    return 0;
}
