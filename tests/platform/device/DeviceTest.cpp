/*
 * Checks which addresses Device agrees to open, how a language code becomes a name, and that
 * version, build and network address come back non-empty.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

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
    // Only a refused address is tried, so no browser opens during the run.
    EXPECT_FALSE(Device::OpenUrl("file:///etc/passwd"));
}

TEST(Device, LanguageNamesAndOverride) {
    Device::OverrideLanguage("zh");
    EXPECT_EQ(Device::Language(), "Chinese");
    Device::OverrideLanguage("xx");
    EXPECT_EQ(Device::Language(), "Unknown");
    // The override outlasts this test, so the last one leaves English in force.
    Device::OverrideLanguage("en");
    EXPECT_EQ(Device::LanguageCode(), "en");
}

TEST(Device, VersionComesFromTheBuild) {
    EXPECT_FALSE(Device::AppVersion().empty());
    EXPECT_FALSE(Device::BuildNumber().empty());
    EXPECT_FALSE(Device::LanAddress().empty());
}
