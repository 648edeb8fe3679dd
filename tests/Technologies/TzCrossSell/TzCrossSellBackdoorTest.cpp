// The cross-promotion section of the debug panel, pressed row by row.
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "platform/Log.h"
#include "platform/native/NativeHelper.h"
#include "support/BackdoorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Panel starts the host and then builds the debug panel, so keys and files that start-up reads
// must be set before it is called. The tests press rows by section and label, and judge them by
// the status line, the log and the plugin's own state.
class CrossSellBackdoor : public testsupport::BackdoorFixture {
protected:
    // The list of installed packages is set through a static, so it would leak into the next test
    // if it were not emptied.
    void TearDown() override {
        eng::NativeHelper::SetInstalledPackages({});
        BackdoorFixture::TearDown();
    }
    TzBackdoor* Panel() {
        StartHost();
        TzBackdoor* b = TechMgr::Backdoor();
        b->BuildPanel();
        return b;
    }
    static constexpr const char* kSection = "[ TzCrossSell ]";
};

} // namespace

TEST_F(CrossSellBackdoor, RowsReportWhatTheyDid) {
    TzKey::DeepLinkScheme = "tamblo sd";
    TzKey::AndroidPackageName = "com.vardune.tamblo";
    TzBackdoor* b = Panel();
    TzCrossSell* cs = TechMgr::CrossSell();
    // Created after the start, so it holds only what the rows write.
    eng::LogCapture log;

    EXPECT_TRUE(b->Press(kSection, "Enable/Disable Logs"));
    EXPECT_EQ(b->Status(), "CrossSell Log Enabled = True");
    EXPECT_TRUE(cs->LogEnabled());

    EXPECT_TRUE(b->Press(kSection, "Show CrossSell Ad"));
    // Without a configuration there is nothing to show, yet the row reports the same text, so this
    // status is no proof of a shown advert.
    EXPECT_EQ(b->Status(), "[TzCrossSell] Ad Popped up") << "whatever the result";

    EXPECT_TRUE(b->Press(kSection, "Test CrossSell App Installed Detection"));
    // The row tries the deep link scheme and the Android package. With no package installed the
    // failed scheme is reported; once the package is listed below, the same row reports the
    // package.
    EXPECT_EQ(b->Status(), "Deeplink FAILED. Scheme tamblo sd not found in app.");
    eng::NativeHelper::SetInstalledPackages({"com.vardune.tamblo"});
    EXPECT_TRUE(b->Press(kSection, "Test CrossSell App Installed Detection"));
    EXPECT_EQ(b->Status(), "Android PackageName FOUND: com.vardune.tamblo");

    EXPECT_TRUE(b->Press(kSection, "Open Deeplink in Browser"));
    // The scheme is percent-encoded for the query: the space in "tamblo sd" becomes %20.
    EXPECT_EQ(opened.back(), std::string(TzNativeHelper::kDeepLinkTestPage) + "?deeplink=tamblo%20sd");

    EXPECT_TRUE(b->Press(kSection, "Copy CrossSell Config for Upload"));
    // A title line, a rule of 51 equals signs and an empty line come before the XML, all in one
    // log entry.
    EXPECT_TRUE(log.Contains("[TzCrossSell] Copy and Paste the following to TzServer Cross Sell Config\n" +
                             std::string(51, '=') + "\n\n  <csAppConfig>\n    <sku>tamblo</sku>\n"));
    EXPECT_TRUE(log.Contains("    <impressionLimit>10000</impressionLimit>\n    <rotationLimit>5</rotationLimit>\n"));

    EXPECT_TRUE(b->Press(kSection, "Print Priority Summary"));
    // No configuration file was written and the host is offline, so the list is empty and the row
    // says why.
    EXPECT_TRUE(log.Contains("[ TzCrossSell Priority List ]\n[TzCrossSell] 0 available app, config not found!\n"));

    EXPECT_TRUE(b->Press(kSection, "Download Staging Config"));
    // The environment changes with the press itself, while the status waits for the download chain
    // to end, hence the 0.1 s below.
    EXPECT_EQ(cs->environment, "staging");
    Seconds(0.1f);
    EXPECT_EQ(b->Status(), "Cross Sell Config Downloaded") << "offline, the chain ends at once";
    EXPECT_TRUE(b->Press(kSection, "Download Live Config"));
    EXPECT_EQ(cs->environment, "live");
}

// The priority configuration is the merged list itself: each app's counters
// with its configuration entry, not the entries alone.
TEST_F(CrossSellBackdoor, PrintPriorityConfigLogsEachAppsDataAndEntry) {
    // Written before Panel, because the host reads the configuration as it starts. The priority
    // "*" applies to every game, so this one gets appA.
    fs::create_directories(m_dir / "CrossSell");
    std::ofstream(m_dir / "CrossSell" / "TzCrossSellConfig.xml")
        << "<TzCrossSellConfig><configSource>test</configSource><configVersion>4</configVersion><appConfigs>"
           "<csAppConfig><sku>appA</sku><appTitle>App A</appTitle><rotationLimit>3</rotationLimit></csAppConfig>"
           "</appConfigs><crossPriorities><string>*: appA</string></crossPriorities></TzCrossSellConfig>";
    TzBackdoor* b = Panel();
    // Without a merged list there would be nothing for the row to print, and the text checks would
    // fail with a less clear message.
    ASSERT_TRUE(TechMgr::CrossSell()->crossableCsApps);
    eng::LogCapture log;
    EXPECT_TRUE(b->Press(kSection, "Print Priority Config"));
    std::string line;
    // One log entry can span many lines, so the whole printed list is found in the entry that
    // carries the title.
    for (const std::string& l : log.Lines())
        if (l.find("[ TzCrossSell Priority Config ]\n") != std::string::npos) line = l;
    ASSERT_FALSE(line.empty());
    auto at = [&](const std::string& part) { return line.find(part); };
    for (const char* part : {"<ArrayOfCsApp>", "<CsApp>", "<appData>", "<sku>appA</sku>", "<impressionCount>",
                             "<appConfig>", "<appTitle>App A</appTitle>", "<IsClickedYes>false</IsClickedYes>"})
        EXPECT_NE(at(part), std::string::npos) << part << " in " << line;
    // Means something only because the loop above has checked that both parts are there; find
    // gives npos for a missing one.
    EXPECT_LT(at("<appData>"), at("<appConfig>"));
}

TEST_F(CrossSellBackdoor, ReInitializeClearsTheFolderAndTheRecord) {
    TzBackdoor* b = Panel();
    TzCrossSell* cs = TechMgr::CrossSell();
    // A changed record and a stray file serve as marks that the row has to wipe out.
    cs->db->clickedYesStrings = "appA";
    std::ofstream(m_dir / "CrossSell" / "old.png") << "x";
    EXPECT_TRUE(b->Press(kSection, "Re-Initialize Data"));
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "old.png"));
    EXPECT_TRUE(fs::is_directory(m_dir / "CrossSell")) << "start-up makes the folder again";
    // Read through cs->db again after the press, so the check also holds if the row replaces the
    // record object.
    EXPECT_EQ(cs->db->clickedYesStrings, "");
    EXPECT_TRUE(cs->initCompleted);
}

TEST_F(CrossSellBackdoor, ASwitchedOffPluginAddsNoSection) {
    // Must be set before Panel, since the sections depend on which plugins are on when the panel
    // is built. Press then returns false because the row does not exist.
    TzKey::EnableTzCrossSell = false;
    TzBackdoor* b = Panel();
    EXPECT_FALSE(b->Press(kSection, "Enable/Disable Logs"));
}
