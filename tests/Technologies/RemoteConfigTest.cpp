#include "Technologies/RemoteConfig.h"

#include "Technologies/TzKey.h"
#include "Technologies/TzTechUtil.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(c.InReview());
    EXPECT_EQ(RemoteConfig::Fields().fields.size(), 57u);
}

TEST_F(RemoteConfigTest, InReviewComparesVersionsEntryByEntry) {
    RemoteConfig c;
    struct Row {
        const char* list;
        bool inReview;
    };
    for (Row r : {Row{"{18.0}", false}, Row{"{8.01}", false}, Row{"{7.0, 8.0}", true}, Row{"{}", false},
                  Row{"8.0", true}}) {
        c.InReviewAppVersionsAndroid = r.list;
        EXPECT_EQ(c.InReview(), r.inReview) << r.list;
    }
}

TEST_F(RemoteConfigTest, XmlWithOnlyTheVersionKeepsEveryOtherDefault) {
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
    c.iosLink = "https://x/<&>";
    std::string xml = ModelToXml(c).Write(true);
    EXPECT_NE(xml.find("<crossCellRate>33</crossCellRate>"), std::string::npos);
    EXPECT_NE(xml.find("<MediationSdkStartEnable>true</MediationSdkStartEnable>"), std::string::npos);
    RemoteConfig back = ModelFromXmlText<RemoteConfig>(xml);
    EXPECT_EQ(ModelToXml(back).Write(false), ModelToXml(c).Write(false));
}

TEST_F(RemoteConfigTest, BadXmlFailsTheWholeRead) {
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<RemoteConfig><crossCellRate>ten</crossCellRate></RemoteConfig>"),
                 ModelReadError);
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<RemoteConfig><crossCellRate>"), ModelReadError);
    EXPECT_THROW(ModelFromXmlText<RemoteConfig>("<Other/>"), ModelReadError);
}

TEST_F(RemoteConfigTest, TheDefaultScheduleParsesToSixNumbers) {
    EXPECT_EQ(TzTechUtil::ConvertStringtoIntArray(RemoteConfig().AdInterstitialShowLogic),
              (std::vector<int>{4, 0, 3, 60, 2, 100}));
}

} // namespace
