// The downloaded configuration: XML to record, held to its limits, written back.
#include "FuzzQuiet.h"
#include "Technologies/RemoteConfig.h"
#include "Technologies/TzTechUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        RemoteConfig c = ModelFromXmlText<RemoteConfig>(fuzz::Text(data, size));
        std::vector<std::string> changes;
        c.Limit(changes);
        (void)c.InReview();
        (void)ModelToXml(c).Write(true);
        (void)TzTechUtil::ConvertStringtoIntArray(c.AdInterstitialShowLogic);
    } catch (const ModelReadError&) {
    }
    return 0;
}
