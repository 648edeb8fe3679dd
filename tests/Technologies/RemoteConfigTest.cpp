/*
 * Checks the RemoteConfig model: its built-in defaults, the in-review test, reading and writing as
 * XML, and the limits put on downloaded values. Reading and limiting are separate steps, so a test
 * that wants limited values calls Limit after ModelFromXmlText and looks at the list of changes it
 * fills. Where whole configurations must agree, their XML texts are compared, which covers the
 * written fields in one go.
 */
#include "Technologies/RemoteConfig.h"

#include "Technologies/TzKey.h"
#include "Technologies/TzTechUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// TzKey is static state that the defaults draw on. It is reset before each test so that earlier
// changes don't leak in, and after it so that none leak out.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { TzKey::ResetToDefaults(); }
    void TearDown() override { TzKey::ResetToDefaults(); }
};

TEST_F(RemoteConfigTest, DefaultsTakeTheBuildValuesAndAreInReview) {
    RemoteConfig c;
    EXPECT_EQ(c.Sku, "tamblo");
    EXPECT_EQ(c.InReviewAppVersionsAndroid, "{8.0}");
    EXPECT_EQ(c.InReviewAppVersionsIOS, "{10.0}");
    EXPECT_EQ(c.FBTitleText_009, "Like this cocktail?");
    EXPECT_EQ(c.FBPostURL_005, RemoteConfig::DefaultSocialPage);
    // True because the build's version, 8.0, is an entry of the Android list "{8.0}".
    EXPECT_TRUE(c.InReview());
    // Pins the size of the field table: a field added or dropped there fails here until the number
    // is updated.
    EXPECT_EQ(RemoteConfig::Fields().fields.size(), 57u);
}

TEST_F(RemoteConfigTest, InReviewComparesVersionsEntryByEntry) {
    RemoteConfig c;
    struct Row {
        const char* list;
        bool inReview;
    };
    // Whole entries count, not pieces of text: "{18.0}" contains 8.0 and "{8.01}" begins with it,
    // yet neither matches. The entry may stand second, after a space, and the braces may be
    // absent.
    for (Row r : {Row{"{18.0}", false}, Row{"{8.01}", false}, Row{"{7.0, 8.0}", true}, Row{"{}", false},
                  Row{"8.0", true}}) {
        c.InReviewAppVersionsAndroid = r.list;
        EXPECT_EQ(c.InReview(), r.inReview) << r.list;
    }
}

TEST_F(RemoteConfigTest, XmlWithOnlyTheVersionKeepsEveryOtherDefault) {
    // RetiredSwitch matches no field of the model. Such an element has to be skipped, not
    // rejected, or configurations that still carry it could not be read.
    RemoteConfig read = ModelFromXmlText<RemoteConfig>(
        "<?xml version=\"1.0\"?><RemoteConfig><ConfigVersion>12</ConfigVersion><RetiredSwitch>1</RetiredSwitch>"
        "</RemoteConfig>");
    RemoteConfig defaults;
    defaults.ConfigVersion = 12;
    EXPECT_EQ(ModelToXml(read).Write(false), ModelToXml(defaults).Write(false));
}

TEST_F(RemoteConfigTest, XmlElementsAreTheFieldNamesAndRoundTrip) {
    RemoteConfig c;
    c.crossCellRate = 33;
    c.TzAnalyticsSamplingProbability = 12.5f;
    c.MediationSdkStartEnable = true;
    // The characters <, & and > are markup in XML, so this value survives the round trip only if
    // it is escaped on writing and restored on reading.
    c.iosLink = "https://x/<&>";
    std::string xml = ModelToXml(c).Write(true);
    EXPECT_NE(xml.find("<crossCellRate>33</crossCellRate>"), std::string::npos);
    EXPECT_NE(xml.find("<MediationSdkStartEnable>true</MediationSdkStartEnable>"), std::string::npos);
    RemoteConfig back = ModelFromXmlText<RemoteConfig>(xml);
    EXPECT_EQ(ModelToXml(back).Write(false), ModelToXml(c).Write(false));
}

TEST_F(RemoteConfigTest, BadXmlFailsTheWholeRead) {
    // Three kinds of failure: text where a number belongs, a document that breaks off, and a wrong
    // root element. Each must throw, so that a caller never takes a half-filled configuration for
    // a good one.
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<RemoteConfig><crossCellRate>ten</crossCellRate></RemoteConfig>"),
                 ModelReadError);
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<RemoteConfig><crossCellRate>"), ModelReadError);
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<Other/>"), ModelReadError);
}

TEST_F(RemoteConfigTest, TheDefaultScheduleParsesToSixNumbers) {
    EXPECT_EQ(TzTechUtil::ConvertStringtoIntArray(RemoteConfig().AdInterstitialShowLogic),
              (std::vector<int>{4, 0, 3, 60, 2, 100}));
}

TEST_F(RemoteConfigTest, DownloadedValuesAreHeldToSaneRanges) {
    // `xml` is the one element put into the document, `check` tests the field after Limit, and
    // `change` is a piece of the message Limit reports.
    struct Row { const char* xml; std::function<bool(const RemoteConfig&)> check; const char* change; };
    const Row rows[] = {
        // 2,100,000 hours once overflowed the refresh test into "refresh at every start".
        {"<TzRemoteConfigRefreshRateInHours>2100000</TzRemoteConfigRefreshRateInHours>",
         [](const RemoteConfig& c) { return c.TzRemoteConfigRefreshRateInHours == RemoteConfig::MaxHours; },
         "TzRemoteConfigRefreshRateInHours 2100000 out of range, set to 8760"},
        {"<TzRemoteConfigRefreshRateInHours>-5</TzRemoteConfigRefreshRateInHours>",
         [](const RemoteConfig& c) { return c.TzRemoteConfigRefreshRateInHours == 4; }, "set to 4"},
        {"<TzFacebookRequestMeGapInHours>2147483647</TzFacebookRequestMeGapInHours>",
         [](const RemoteConfig& c) { return c.TzFacebookRequestMeGapInHours == RemoteConfig::MaxHours; }, "set to 8760"},
        {"<crossCellRate>250</crossCellRate>", [](const RemoteConfig& c) { return c.crossCellRate == 100; }, "set to 100"},
        {"<FBPostStraightWinNum>-1</FBPostStraightWinNum>",
         [](const RemoteConfig& c) { return c.FBPostStraightWinNum == 3; }, "set to 3"},
        {"<TzAnalyticsSamplingProbability>NaN</TzAnalyticsSamplingProbability>",
         [](const RemoteConfig& c) { return c.TzAnalyticsSamplingProbability == 100.0f; }, "set to 100"},
    };
    for (const Row& r : rows) {
        // The read accepts the out-of-range value; it is Limit that corrects it. A value above the
        // range drops to the maximum (250 becomes 100), but one below it need not rise to the
        // minimum: -5 hours becomes 4, and NaN becomes 100.
        RemoteConfig c = ModelFromXmlText<RemoteConfig>(std::string("<RemoteConfig>") + r.xml + "</RemoteConfig>");
        std::vector<std::string> changes;
        c.Limit(changes);
        EXPECT_TRUE(r.check(c)) << r.xml;
        // Exactly one change also shows that the fields left at their defaults were not touched.
        // It is an ASSERT because changes[0] is read next.
        ASSERT_EQ(changes.size(), 1u) << r.xml;
        EXPECT_NE(changes[0].find(r.change), std::string::npos) << changes[0];
    }
    RemoteConfig fine;
    std::vector<std::string> none;
    fine.Limit(none);
    EXPECT_TRUE(none.empty()) << "the defaults are all in range";
}

TEST_F(RemoteConfigTest, LongTextsAreCutAtACharacterBoundary) {
    // Two-byte characters, so the cap falls inside one unless the cut steps back.
    std::string post;
    while (post.size() < 350000) post += "\xc3\xa9";
    RemoteConfig c;
    c.FBPostText_001 = post;
    c.FBTitleText_002 = std::string(RemoteConfig::MaxTextBytes, 't');
    // 21 + 10000 = 10021 bytes of plain ASCII, where every byte is a character boundary, so the
    // cut can land exactly on the link cap.
    c.FBPostURL_003 = "https://example.test/" + std::string(10000, 'p');
    std::vector<std::string> changes;
    c.Limit(changes);
    EXPECT_LE(c.FBPostText_001.size(), RemoteConfig::MaxTextBytes);
    // Stepping back over a two-byte character costs one byte at most, so the text ends at the cap
    // or one byte below it.
    EXPECT_GE(c.FBPostText_001.size(), RemoteConfig::MaxTextBytes - 1);
    EXPECT_EQ(c.FBPostText_001.size() % 2, 0u) << "no half character at the end";
    EXPECT_EQ(c.FBTitleText_002.size(), RemoteConfig::MaxTextBytes) << "exactly at the cap stays";
    EXPECT_EQ(c.FBPostURL_003.size(), RemoteConfig::MaxLinkBytes);
    // The post and the link are reported; the title, exactly at its cap, is not.
    EXPECT_EQ(changes.size(), 2u);
}

} // namespace
