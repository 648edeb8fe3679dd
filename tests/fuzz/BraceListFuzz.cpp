// List texts such as "{4,0,3,60,2,100}" and version lists, as downloaded.
#include "FuzzQuiet.h"
#include "Technologies/TzTechUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    (void)TzTechUtil::ConvertStringtoIntArray(text);
    (void)TzTechUtil::ConvertStringtoDoubleArray(text);
    (void)TzTechUtil::ConvertStringtoStringArray(text, true);
    (void)TzTechUtil::ConvertStringtoStringArray(text, false);
    // Only the first bar splits the text: "1.0,1.1|1.1" gives "1.0,1.1" and "1.1", and further
    // bars stay in the second part. Input without a bar never reaches VersionListContains.
    size_t cut = text.find('|');
    if (cut != std::string::npos) (void)TzTechUtil::VersionListContains(text.substr(0, cut), text.substr(cut + 1));
    return 0;
}
