#include "platform/app/AppOptions.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(AppOptions, HelpIsAnOptionOfItsOwn) {
    for (const char* a : {"--help", "-h"}) {
        std::string error;
        auto o = AppOptions::Parse({"--headless", a}, error);
        ASSERT_TRUE(o) << a << ": " << error;
        EXPECT_TRUE(o->help);
    }
    std::string error;
    EXPECT_FALSE(AppOptions::Parse({"--helpme"}, error));
    EXPECT_NE(error.find("unknown option"), std::string::npos);
    EXPECT_NE(AppOptions::Usage().find("--help"), std::string::npos);
}

// The first window keeps the portrait shape and fits the display's usable
// area with a tenth to spare for its frame; big displays get 450x975.
TEST(AppOptions, TheFirstWindowFitsTheDisplay) {
    struct Row {
        int usableW, usableH, w, h;
    };
    const Row rows[] = {
        {1366, 768, 319, 691},   // a laptop screen: 975 rows would be cut off
        {1366, 728, 302, 655},   // the same with a taskbar
        {2560, 1440, 450, 975},  // room enough: the plain size
        {1920, 1050, 436, 945},
        {400, 2000, 360, 780},   // a narrow display: the width decides
        {0, 0, 450, 975},        // no display known
    };
    for (const Row& r : rows) {
        int w = 0, h = 0;
        AppOptions::FitWindow(r.usableW, r.usableH, w, h);
        EXPECT_EQ(w, r.w) << r.usableW << "x" << r.usableH;
        EXPECT_EQ(h, r.h) << r.usableW << "x" << r.usableH;
        if (r.usableH > 0) {
            EXPECT_LE(h, r.usableH);
            EXPECT_NEAR(static_cast<double>(w) / h, 450.0 / 975.0, 0.005);
        }
    }
}

// "--autoplay" plays levels; "--autoplay endless" plays endless runs; a word
// after it that is not "endless" is the next argument.
TEST(AppOptions, AutoplayTakesAnOptionalMode) {
    struct Row {
        std::vector<std::string> args;
        bool autoplay, endless;
    } rows[] = {
        {{"--autoplay"}, true, false},
        {{"--autoplay", "endless"}, true, true},
        {{"--autoplay", "--headless"}, true, false},
        {{"--headless"}, false, false},
    };
    for (const Row& row : rows) {
        std::string error;
        auto o = AppOptions::Parse(row.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->autoplay, row.autoplay) << row.args.size();
        EXPECT_EQ(o->autoplayMode == "endless", row.endless) << row.args.size();
    }
    std::string error;
    EXPECT_FALSE(AppOptions::Parse({"--autoplay", "levels"}, error)) << "an unknown word stays an unknown argument";
}
