// The cloud-data server's replies: a result set read into the caller's keys,
// and an error reply turned into its error name.
#include "FuzzQuiet.h"
#include "Technologies/TzCloudData/TzCloudData.h"
#include "Technologies/TzCloudData/Util.h"

using NTzCloudData::CloudData;
using NTzCloudData::CloudEntries;
using NTzCloudData::TzCloudData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string body = fuzz::Text(data, size);
    if (std::optional<CloudData> set = TzCloudData::ReadResultSet(body)) {
        CloudEntries again;
        for (const auto& [key, value] : *set) again.emplace_back(TzCloudData::ServerKey(key), value);
        (void)NTzCloudData::Util::ToJson(again);
    }
    (void)NTzCloudData::Util::ToCapitalError("HTTP 500", body);
    (void)NTzCloudData::Util::IsValueTooLarge(body);
    return 0;
}
