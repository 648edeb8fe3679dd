/*
 * Makes a state dump writable as JSON when texts hold bytes that are not UTF-8: such bytes become
 * visible \xNN escapes while valid text stays. One test calls the escaping directly; the other
 * stores a bad entry, runs the real binary and reads back both dumps it wrote.
 */
#include "platform/app/StateDump.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace eng;

TEST(StateDump, InvalidBytesInTextsAndKeysAreEscapedSoTheDumpWrites) {
    struct Row { std::string in; std::string out; };
    const Row rows[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"}, // valid UTF-8 stays
        {"title \xff", "title \\xff"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},                      // a sequence cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                              // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                     // a surrogate half
    };
    for (const Row& r : rows) {
        nlohmann::json dump = {{"prefs", {{r.in, r.in}}}, {"list", {r.in, 1, true}}};
        StateDump::MakePrintable(dump);
        // The JSON library throws on invalid UTF-8 when it writes, so this fails if a bad byte is
        // left.
        EXPECT_NO_THROW((void)dump.dump(2)) << r.out;
        EXPECT_EQ(dump["prefs"][r.out], r.out);
        EXPECT_EQ(dump["list"][0], r.out);
        EXPECT_EQ(dump["list"][1], 1);
    }
}

// A stored entry with a byte that is not UTF-8 once aborted both dumps.
TEST(StateDumpProcess, AStoredEntryThatIsNotUtf8StillDumps) {
    test::TempDir dir;
    {
        Prefs prefs(PrefsDef{.file = dir / Prefs::FileName});
        prefs.SetString("downloadedTitle", "Like \xff this");
        ASSERT_TRUE(prefs.Save());
    }
    // One dump comes from the script's command, the other from the command-line option, so both
    // ways out are covered.
    std::ofstream(dir / "s.txt") << "frames 3\ndump " << (dir / "script.json").string() << "\nquit\n";
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --data-dir " + dir.Path().string() +
                      " --script " + (dir / "s.txt").string() + " --dump-state " + (dir / "end.json").string() +
                      " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    for (const char* name : {"script.json", "end.json"}) {
        std::ifstream in(dir / name);
        // With exceptions off, broken JSON comes back as a discarded value, and the check below
        // can name its file.
        nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << name;
        EXPECT_EQ(dump["prefs"]["downloadedTitle"], "Like \\xff this") << name;
    }
}
