/*
 * Checks the generated configuration as plain text, without an XML parser. One test counts the
 * tags with a regular expression and then looks for exact elements; the other feeds in markup
 * characters and looks for their entities. Each call names just the fields it cares about and
 * leaves the rest at their defaults.
 */
#include "devserver/RemoteConfigXml.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace devserver;

TEST(RemoteConfigXml, OneElementPerFieldWithTheRequestedIdentity) {
    std::string xml = RemoteConfigXml({.sku = "tamblo", .source = "staging", .version = 7, .appVersion = "8.0"});
    EXPECT_NE(xml.find("<RemoteConfig>"), std::string::npos);
    // Matches opening tags and self-closing ones such as <iosLink />. A closing tag has a slash
    // right after the bracket and so is not counted twice.
    std::regex element("<([A-Za-z_0-9]+)( /)?>");
    std::set<std::string> names;
    int count = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
        if ((*it)[1] == "RemoteConfig") continue;
        names.insert((*it)[1]);
        ++count;
    }
    // The counter includes repeats and the set drops them, so both reach 57 only if no name occurs
    // twice.
    EXPECT_EQ(count, 57);
    EXPECT_EQ(names.size(), 57u) << "no field twice";
    for (const char* part : {"<Sku>tamblo</Sku>", "<ConfigSource>staging</ConfigSource>",
                             "<ConfigVersion>7</ConfigVersion>",
                             "<InReviewAppVersionsAndroid>{8.0}</InReviewAppVersionsAndroid>",
                             "<AdInterstitialShowLogic>{4,0,3,60,2,100}</AdInterstitialShowLogic>", "<iosLink />",
                             "<TzAnalyticsSamplingProbability>100</TzAnalyticsSamplingProbability>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

TEST(RemoteConfigXml, TextIsEscaped) {
    std::string xml = RemoteConfigXml({.sku = "a<b>&\"c'"});
    EXPECT_NE(xml.find("<Sku>a&lt;b&gt;&amp;&quot;c&apos;</Sku>"), std::string::npos);
    EXPECT_NE(xml.find("this cocktail &amp; Opera?"), std::string::npos);
    // In an escaped "&amp; " a semicolon stands before the space, so this pair of characters can
    // only come from an ampersand left as it was.
    EXPECT_EQ(xml.find("& "), std::string::npos) << "no bare ampersand";
}
