// The test tools' script text, and the escaping of a dumped text.
#include "FuzzQuiet.h"
#include "platform/app/ScriptRunner.h"
#include "platform/text/OutsideText.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    std::string error;
    (void)eng::ScriptRunner::Parse(text, error);
    // Whatever bytes a stored entry holds, its escaped form must dump.
    (void)nlohmann::json(eng::EscapeInvalidUtf8(text)).dump();
    (void)eng::LogExcerpt(text);
    return 0;
}
