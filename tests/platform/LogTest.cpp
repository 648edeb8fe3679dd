// Log lines carry outside text (replies, stored records): no control byte
// reaches the terminal or the log file as it is.
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, ControlBytesAreWrittenEscaped) {
    struct Row {
        const char* name;
        std::string text;
        std::string line;
    } rows[] = {
        {"a terminal escape", "country \x1b[2J\x1b]0;title\x07", "country \\x1b[2J\\x1b]0;title\\x07"},
        {"a carriage return over the line", "ok\rerror: forged", "ok\\x0derror: forged"},
        {"a zero byte and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"line breaks and tabs of our own lines stay", "title\n\tvalue", "title\n\tvalue"},
        {"text beyond ASCII stays", "Германия ドイツ", "Германия ドイツ"},
    };
    for (const Row& r : rows) {
        eng::LogCapture log;
        eng::Log::Warning(r.text);
        ASSERT_EQ(log.Lines().size(), 1u) << r.name;
        EXPECT_EQ(log.Lines()[0], "warning: " + r.line) << r.name;
    }
}

TEST(Log, OutsideTextKeepsToItsLine) {
    EXPECT_EQ(eng::Log::EscapeControls("DE\nerror: forged\t!"), "DE\\x0aerror: forged\\x09!");
    EXPECT_EQ(eng::Log::EscapeControls("DE\n", false), "DE\n");
}

} // namespace
