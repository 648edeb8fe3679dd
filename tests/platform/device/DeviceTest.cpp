/*
 * Checks which addresses may be opened, the language names and the build's version strings, and
 * then what a link button does in the real game. For the last, the game runs as a child process
 * with its own settings, script and PATH, and the test judges it by the log it leaves. Putting a
 * small shell script named xdg-open on that PATH, or none, decides how opening the link turns out.
 */
#include "platform/device/Device.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using eng::Device;

TEST(Device, OnlyWebAddressesAreOpened) {
    struct Row { const char* url; bool ok; };
    const Row rows[] = {
        {"https://example.com/page", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--flag", false},
        {"", false},
        {"fb://page/123", false},
    };
    for (const auto& r : rows) EXPECT_EQ(Device::IsWebUrl(r.url), r.ok) << r.url;
    EXPECT_FALSE(Device::OpenUrl("file:///etc/passwd"));
}

TEST(Device, LanguageNamesAndOverride) {
    Device::OverrideLanguage("zh");
    EXPECT_EQ(Device::Language(), "Chinese");
    // A code without a known name gives "Unknown" and not an empty string.
    Device::OverrideLanguage("xx");
    EXPECT_EQ(Device::Language(), "Unknown");
    Device::OverrideLanguage("en");
    EXPECT_EQ(Device::LanguageCode(), "en");
}

TEST(Device, VersionComesFromTheBuild) {
    EXPECT_FALSE(Device::AppVersion().empty());
    EXPECT_FALSE(Device::BuildNumber().empty());
    EXPECT_FALSE(Device::LanAddress().empty());
}

namespace {
/// The real game on a PATH of `bin` alone: home's option button, then the
/// board's Like button, paced to the wall clock so that the opener's exit is
/// heard before the end. The game's log.
std::string PressLikeWithPath(const eng::test::TempDir& dir, const std::filesystem::path& bin) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game reads it; the script below is written the same way.
    std::ofstream(dir / "settings.json") << R"({"links": {"socialPage": "https://vardune.example/like"}})";
    std::ofstream(dir / "run.txt") << "frames 60\n"
                                      "press /NoBlurCanvus/Home/BlandButton/OptionButton\n"
                                      "wait 1\n"
                                      "press /NoBlurCanvus/OptionBoard/Board/Social\n"
                                      "wait 0.5\n"
                                      "quit\n";
    // PATH is set for the game's process alone, so the test's own environment stays as it was.
    // Both output streams go into one file, which catches messages from either.
    const std::string cmd = "PATH=" + bin.string() + " " + TAMBLO_BINARY + " --headless --realtime --scene Game --data-dir " +
                            dir.Path().string() + " --settings " + (dir / "settings.json").string() + " --script " +
                            (dir / "run.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    // The call returns when the game has ended, so the log read below is complete. The exit status
    // must be zero in every row: a failed opener is logged but does not fail the game.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "log.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// A link button logs the address it opens, and an opener that is missing or
// fails (no browser) is logged too, not passed over in silence.
TEST(Device, ALinkLogsItsAddressAndAFailedOpener) {
    struct Row {
        const char* what;
        const char* opener; // the shell script put on PATH as xdg-open; null: none
        const char* logged; // null: no failure logged
    };
    const Row rows[] = {
        {"no opener on the machine", nullptr, "could not open https://vardune.example/like: xdg-open did not start"},
        {"the opener finds no browser", "#!/bin/sh\nexit 3\n",
         "could not open https://vardune.example/like: xdg-open failed (exit status 3)"},
        {"the opener opens it", "#!/bin/sh\necho \"$1\" > \"${0%/*}/opened\"\n", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new directory for each row, so no opener, log or "opened" file is left over from the
        // row before.
        eng::test::TempDir dir;
        const auto bin = dir / "bin";
        std::filesystem::create_directory(bin);
        if (r.opener) {
            std::ofstream(bin / "xdg-open") << r.opener;
            // Without the execute permission the opener could not be started, and its row would no
            // longer test how it exits.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        const std::string log = PressLikeWithPath(dir, bin);
        EXPECT_NE(log.find("OpenUrl: opening https://vardune.example/like"), std::string::npos) << log;
        if (r.logged) {
            EXPECT_NE(log.find(r.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("could not open"), std::string::npos) << log;
            std::ifstream opened(bin / "opened");
            std::string url;
            // Reads the line without the break that echo added, so the address can be compared
            // exactly.
            std::getline(opened, url);
            EXPECT_EQ(url, "https://vardune.example/like") << "the address reached the opener whole";
        }
    }
}
