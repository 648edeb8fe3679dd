// The spreadsheet's reply to the tuner: cleaned, read as the sheet's cell,
// the cell read as the tuning record, written back and read again.
#include "FuzzQuiet.h"
#include "Technologies/TzTuner/TzTuner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        std::string json = TzTuner::CleanReply(fuzz::Text(data, size));
        TzTuner::Spreadsheet sheet = ModelFromJsonText<TzTuner::Spreadsheet>(json);
        TunerDB db = ModelFromJsonText<TunerDB>(sheet.values);
        (void)ModelFromJsonText<TunerDB>(ModelToJsonText(db));
    } catch (const std::exception&) {
        // The tuner refuses such a reply the same way (logged, the old data kept).
    }
    return 0;
}
