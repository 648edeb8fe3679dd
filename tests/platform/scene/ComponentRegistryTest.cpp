// Colours in layouts: hex, palette entries, and a palette entry with its own alpha.
#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;

namespace {
// The palette resolver is static state of the field reader, so it's set for each test and cleared
// afterwards; otherwise later tests in the process would still resolve these entries.
struct PaletteFixture : testing::Test {
    PaletteFixture() {
        FieldReader::SetPaletteResolver([](int map, int index) -> std::optional<Color> {
            // Knows a single entry, map 1 index 2. Anything else is unknown and has to surface as
            // a read error.
            if (map != 1 || index != 2) return std::nullopt;
            return Color{0.2f, 0.4f, 0.6f, 1};
        });
    }
    ~PaletteFixture() override { FieldReader::SetPaletteResolver({}); }
};
} // namespace

TEST_F(PaletteFixture, ColourFieldsReadHexAndPaletteEntries) {
    struct Row {
        const char* text;
        bool ok;
        Color want;
    };
    // Hex alpha 80 is 128 of 255, about 0.5. A fourth part replaces the palette entry's alpha, and
    // zero is a valid one; 1.5 is out of range.
    const Row rows[] = {
        {"#FF000080", true, {1, 0, 0, 128 / 255.f}},
        {"palette:1:2", true, {0.2f, 0.4f, 0.6f, 1}},
        {"palette:1:2:0", true, {0.2f, 0.4f, 0.6f, 0}},
        {"palette:1:2:0.5", true, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"palette:1:2:1.5", false, {}},
        {"palette:1:3", false, {}},
        {"palette:one", false, {}},
    };
    for (const Row& r : rows) {
        nlohmann::json fields = {{"c", r.text}};
        FieldReader f(fields, nullptr, nullptr, "test.json");
        // A value no row expects, so a field that was skipped without an error still fails the
        // comparison.
        Color got{9, 9, 9, 9};
        f.Read("c", got);
        EXPECT_EQ(f.Errors().empty(), r.ok) << r.text;
        // A rejected text is checked for its error alone, not for the colour left behind.
        if (!r.ok) continue;
        EXPECT_NEAR(got.r, r.want.r, 1e-3f) << r.text;
        EXPECT_NEAR(got.g, r.want.g, 1e-3f) << r.text;
        EXPECT_NEAR(got.b, r.want.b, 1e-3f) << r.text;
        EXPECT_NEAR(got.a, r.want.a, 1e-3f) << r.text;
    }
}
