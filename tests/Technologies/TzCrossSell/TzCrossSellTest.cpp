// The cross-promotion plugin on a real preferences file and data folder,
// offline: priority lists, merge, rotation, the show's failure reasons, the
// record's migration, the answers, and the install check.
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"
#include "platform/Log.h"
#include "platform/native/NativeHelper.h"
#include "platform/render/PixelImage.h"
#include "platform/storage/Files.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// One configured app for ConfigXml; the empty default package means that no store page is given.
struct App {
    std::string sku;
    int rotationLimit = 2;
    std::string package = "";
};

// Builds the configuration a server would send. The picture hash is the same "t1" that Ready
// stores, so a record made by Ready counts as up to date. Nothing is escaped, which lets tests put
// raw bad bytes into a sku.
std::string ConfigXml(const std::vector<App>& apps, const std::vector<std::string>& priorities) {
    std::string xml = "<TzCrossSellConfig><configSource>test</configSource><configVersion>4</configVersion><appConfigs>";
    for (const App& a : apps)
        xml += "<csAppConfig><sku>" + a.sku + "</sku><appTitle>" + a.sku + " title</appTitle><androidPackage>" +
               a.package + "</androidPackage><deepLinkScheme>" + a.sku + "</deepLinkScheme><rotationLimit>" +
               std::to_string(a.rotationLimit) + "</rotationLimit><fullAdPortraitUrl>http://pics.example/" + a.sku +
               ".png</fullAdPortraitUrl><fullAdPortraitHash>t1</fullAdPortraitHash></csAppConfig>";
    xml += "</appConfigs><crossPriorities>";
    for (const std::string& p : priorities) xml += "<string>" + p + "</string>";
    return xml + "</crossPriorities></TzCrossSellConfig>";
}

// An app whose picture has already been downloaded. Its counters and limits keep their defaults
// until a test sets them or the merge fills them in.
CsAppData Ready(const std::string& sku, const std::string& file) {
    CsAppData d;
    d.sku = sku;
    d.status = CsAppStatus::ReadyToServe;
    d.fullAdHash = "t1";
    d.fullAdFilename = file;
    return d;
}

// A test first writes the configuration, the record and the pictures, and only then calls Start,
// because the plugin reads them while the host starts. The preferences and the folder are real, so
// results can be checked in memory and on disk.
class CrossSell : public testsupport::TechFixture {
protected:
    void WriteConfig(const std::string& xml) {
        // The plugin has not run yet at this point, so the folder may still be missing.
        fs::create_directories(m_dir / "CrossSell");
        std::ofstream(m_dir / "CrossSell" / "TzCrossSellConfig.xml", std::ios::binary) << xml;
    }
    void StoreRecord(const TzCrossSellDb& db) { m_prefs->SetString("TzCrossSellDb", ModelToJsonText(db)); }
    void WritePicture(const std::string& name) {
        // 4 x 4 pixels of four bytes each, encoded as a real PNG, since the plugin checks a stored
        // picture before showing it.
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
        std::vector<std::uint8_t> png = eng::PixelImage(4, 4, rgba).EncodePng();
        fs::create_directories(m_dir / "CrossSell");
        std::ofstream(m_dir / "CrossSell" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // A record this program stored, with these apps; a picture for each bare file name.
    void StoreReady(const std::vector<CsAppData>& apps, const std::string& clicked = "") {
        TzCrossSellDb db;
        // 3 is the current record version. With it the migration changes nothing, and the given
        // clicked list stays as it is.
        db.dbCrossSellDsVersion = 3;
        db.appData = apps;
        db.clickedYesStrings = clicked;
        StoreRecord(db);
        for (const CsAppData& a : apps)
            if (TzCrossSellCache::IsBareName(a.fullAdFilename)) WritePicture(a.fullAdFilename);
    }
    // Two ready apps A (2 a turn) and B (3 a turn), pictures on disk.
    void TwoReadyApps() {
        WriteConfig(ConfigXml({{"A", 2}, {"B", 3}}, {"*: A, B"}));
        StoreReady({Ready("A", "A.png"), Ready("B", "B.png")});
    }
    TzCrossSell* Start() {
        StartHost();
        TzCrossSell* cs = TechMgr::CrossSell();
        // Switched on so that the tests can look for the plugin's messages.
        cs->LogEnabled(true);
        return cs;
    }
    // Compares the sku exactly and refers to the entry inside the record, so do not keep the
    // reference over a restart. An unknown sku throws, which fails a test, and the test of dropped
    // apps relies on that.
    const CsAppData& Data(TzCrossSell* cs, const std::string& sku) {
        for (const CsAppData& d : cs->db->appData)
            if (d.sku == sku) return d;
        throw std::runtime_error("no data for " + sku);
    }
    std::vector<std::string> Skus(TzCrossSell* cs) {
        std::vector<std::string> out;
        // Without a priority list for this game there is no merged list at all, which reads here
        // as no apps.
        if (cs->crossableCsApps)
            for (const CsApp& a : *cs->crossableCsApps) out.push_back(a.appConfig().sku);
        return out;
    }
    void TearDown() override {
        eng::NativeHelper::SetInstalledPackages({});
        TechFixture::TearDown();
    }
};

} // namespace

TEST(CrossSellPriority, EntriesAreReadByTheTable) {
    using L = std::optional<std::vector<std::string>>;
    // No value means that no list applies, which is not the same as a list. "tamblo:" has nothing
    // after the colon and gives a list with one empty sku, and that list still wins over the
    // wildcard.
    struct Row {
        const char* name;
        std::vector<std::string> entries;
        const char* key;
        L expected;
    };
    // For "tamblo" the second entry matches, so the order is appC, appA. For "grell" no entry has
    // its name, so the wildcard's three skus are used.
    const std::vector<std::string> both = {"*: appA, appB, appC", "tamblo:appC, appA"};
    const Row rows[] = {
        {"own key wins", both, "tamblo", L{{"appC", "appA"}}},
        {"other key takes the wildcard", both, "grell", L{{"appA", "appB", "appC"}}},
        {"key in other letter case", {"TAMBLO: x"}, "tamblo", L{{"x"}}},
        {"spaces and tabs around the list", {"  tamblo :\t a ,  b \t"}, "tamblo", L{{"a", "b"}}},
        {"spaces inside a sku are removed", {"*: ap p"}, "tamblo", L{{"app"}}},
        {"an entry with two colons is skipped", {"tamblo: a: b", "*: w"}, "tamblo", L{{"w"}}},
        {"an entry without a colon is skipped", {"tamblo a"}, "tamblo", std::nullopt},
        {"a later entry replaces an earlier", {"*: a", "*: b"}, "tamblo", L{{"b"}}},
        {"an empty own list hides the wildcard", {"*: a", "tamblo:"}, "tamblo", L{{""}}},
        {"empty pieces stay", {"*: a,,b"}, "tamblo", L{{"a", "", "b"}}},
        {"neither key nor wildcard", {"grell: a"}, "tamblo", std::nullopt},
        {"no entries", {}, "tamblo", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(TzCrossSell::PriorityListFor(r.entries, r.key), r.expected) << r.name;
}

TEST_F(CrossSell, TheMergeSkipsOurOwnSkuAndUnknownSkusAndKeepsDuplicates) {
    // Of the five listed skus, tamblo is this game itself and ghost has no configuration, so both
    // drop out. The lower-case b finds B, and the second A stays as a further turn.
    WriteConfig(ConfigXml({{"A", 2}, {"tamblo", 5}, {"B", 3}}, {"*: A, tamblo, ghost, b, A"}));
    TzCrossSell* cs = Start();
    EXPECT_EQ(Skus(cs), (std::vector<std::string>{"A", "B", "A"})) << "configuration skus match ignoring case";
    ASSERT_EQ(cs->db->appData.size(), 2u) << "one data entry per app, the duplicate shares it";
    // The data entry carries the sku as the priority list spells it, here "b", while Skus above
    // reads the configuration's "B". Its first limit is the configured 3.
    EXPECT_EQ(Data(cs, "b").currentRotationLimit, 3);
    EXPECT_EQ(Data(cs, "A").status, CsAppStatus::PreparingAd);
}

// A may show twice and B three times, so a cycle takes five impressions and ten shows make two
// full cycles.
TEST_F(CrossSell, RotationShowsEachAppForItsAllotmentThenStartsOver) {
    TwoReadyApps();
    TzCrossSell* cs = Start();
    std::vector<std::string> shown;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(cs->ShowFullAd()) << "impression " << i + 1;
        shown.push_back(cs->selectedCsApp->appData().sku);
        // With the fifth impression both apps have used their allotment, and the new cycle is
        // prepared in that same call. The limits grow instead of the counts being reset: A goes
        // from 2 to 2 + 2 = 4 and B from 3 to 3 + 3 = 6.
        if (i == 4) {
            EXPECT_EQ(Data(cs, "A").currentRotationLimit, 4);
            EXPECT_EQ(Data(cs, "B").currentRotationLimit, 6);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "A", "B", "B", "B", "A", "A", "B", "B", "B"}));
    EXPECT_EQ(Data(cs, "A").impressionCount, 4) << "never reset";
}

TEST_F(CrossSell, AnAppWaitingForItsPictureHoldsTheRotation) {
    WriteConfig(ConfigXml({{"A", 2}, {"B", 3}}, {"*: A, B"}));
    // Only A is in the stored record, so the merge adds B as an app that still needs its picture,
    // and offline it never gets one.
    StoreReady({Ready("A", "A.png")});
    TzCrossSell* cs = Start();
    EXPECT_TRUE(cs->ShowFullAd());
    EXPECT_TRUE(cs->ShowFullAd());
    // A's two impressions are used and B cannot be shown, so there is no candidate left.
    EXPECT_FALSE(cs->ShowFullAd());
    EXPECT_EQ(Data(cs, "A").status, CsAppStatus::LimitReached);
    EXPECT_EQ(Data(cs, "A").currentRotationLimit, 2) << "B's rest keeps the cycle from restarting";
}

TEST_F(CrossSell, AFailedShowNamesItsReasons) {
    struct Row {
        const char* name;
        std::optional<std::string> config;
        std::vector<const char*> reasons;
    };
    const char* noConfig = "Cross Sell Config not loaded, probably not downloaded yet.";
    const char* noList = "No available ad to display. Priority list is empty for [ tamblo ].";
    const char* noApp = "No available ad to display. Check Priority List in log.";
    // The reasons build on one another: without a configuration there is no list, and without a
    // list there is no app, so an earlier cause also brings the later messages.
    const Row rows[] = {
        {"first start", std::nullopt, {noConfig, noList, noApp}},
        {"no list for us", ConfigXml({{"A"}}, {"grell: A"}), {noList, noApp}},
        {"nothing ready", ConfigXml({{"A"}}, {"*: A"}), {noApp}},
    };
    for (const Row& r : rows) {
        // Restarts the host by hand for each row. No row removes the configuration file, so the
        // row without one has to come first.
        TearDown();
        TechFixture::SetUp();
        TzKey::IsDevMode = true;
        if (r.config) WriteConfig(*r.config);
        eng::LogCapture log;
        TzCrossSell* cs = Start();
        EXPECT_FALSE(cs->ShowFullAd()) << r.name;
        // The reasons are logged one after another with nothing between them, so the expected text
        // is joined the same way.
        std::string joined;
        for (const char* reason : r.reasons) joined += reason;
        EXPECT_TRUE(log.Contains("Failed to display ads, reasons:\n" + joined + "\n[ Priority List ]")) << r.name;
    }
}

TEST_F(CrossSell, AMissingPictureSendsItsAppBackToPreparing) {
    TwoReadyApps();
    // Removed after the record was stored, so A still claims to be ready when the plugin starts.
    fs::remove(m_dir / "CrossSell" / "A.png");
    TzCrossSell* cs = Start();
    // One call is enough: the plugin finds A's file missing, takes A out and moves on to B instead
    // of failing.
    ASSERT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "B");
    EXPECT_EQ(Data(cs, "A").status, CsAppStatus::PreparingAd);
    // The hash is emptied along with the name. If the old "t1" stayed, it would still match the
    // configuration, as if the picture were up to date.
    EXPECT_EQ(Data(cs, "A").fullAdHash, "");
    EXPECT_EQ(Data(cs, "A").fullAdFilename, "");
}

TEST_F(CrossSell, StoredFileNamesAreCheckedBeforeEveryReadAndDelete) {
    WriteConfig(ConfigXml({{"A", 2, "com.vardune.a"}}, {"*: A"}));
    // Lies one level above the CrossSell folder, exactly where the stored name "../outside.png"
    // leads.
    std::ofstream(m_dir / "outside.png") << "kept";
    StoreReady({Ready("A", "../outside.png")});
    eng::LogCapture log;
    TzCrossSell* cs = Start();
    EXPECT_FALSE(cs->ShowFullAd()) << "a name that leaves the folder is never read";
    // Finding an app installed normally deletes its picture, so this takes the same bad name down
    // the delete path after the read path.
    eng::NativeHelper::SetInstalledPackages({"com.vardune.a"});
    cs->CheckDeviceInstalledApps();
    EXPECT_TRUE(fs::exists(m_dir / "outside.png")) << "nor deleted";
    EXPECT_TRUE(log.Contains("refused picture file name"));
}

TEST_F(CrossSell, PicturesOverTheCapsAreNotDecoded) {
    // One pixel wide and 5000 high with four bytes per pixel. The even colour compresses to a
    // small file, so only the side length is over its cap.
    std::vector<std::uint8_t> tall(4 * 1 * 5000, 255);
    std::vector<std::uint8_t> png = eng::PixelImage(1, 5000, tall).EncodePng();
    ASSERT_TRUE(eng::Files::WriteBytes("/CrossSell/tall.png", png));
    // One byte over the size cap and no valid PNG either. The error must still speak of bytes,
    // which shows that the size is checked before the contents.
    ASSERT_TRUE(eng::Files::WriteBytes("/CrossSell/big.png",
                                       std::vector<std::uint8_t>(TzCrossSellCache::MaxPictureBytes + 1, 0)));
    std::string error;
    EXPECT_FALSE(TzCrossSellCache::LoadPicture("tall.png", error));
    EXPECT_NE(error.find("larger than " + std::to_string(TzCrossSellCache::MaxPictureSide)), std::string::npos) << error;
    EXPECT_FALSE(TzCrossSellCache::LoadPicture("big.png", error));
    EXPECT_NE(error.find("bytes, more than"), std::string::npos) << error;
}

// storedVersion is what the record has reached, and storedProgramVersion is a claim inside it
// about the program that wrote it. Only the first may steer the migration, so some rows give the
// second values that would mislead it.
TEST_F(CrossSell, TheRecordMigratesOnceAndTakesTheLegacyClicks) {
    struct Row {
        const char* name;
        std::optional<int> storedVersion; // none: no stored record
        int expectedVersion;
        const char* expectedClicks;
        std::optional<int> storedProgramVersion = std::nullopt; // the layout version the record claims
        const char* warning = nullptr;
    };
    // Version 2 still lacks the step that brings in the legacy list, so "own" gives way to
    // "appA,appB"; version 3 has passed it and keeps "own". A record at 9 stays at 9 with a
    // warning, so nothing a newer layout holds is rewritten.
    const Row rows[] = {
        {"a new record passes every step", std::nullopt, 3, "appA,appB"},
        {"version 2 takes the legacy list", 2, 3, "appA,appB"},
        {"version 3 is left alone", 3, 3, "own"},
        {"a negative version migrates from the start", -7, 3, "appA,appB"},
        {"the stored program version is not this program's", 0, 3, "appA,appB", 2147483647},
        {"a stored program version below ours still migrates", 2, 3, "appA,appB", 1},
        {"a version above ours stops the migration", 9, 9, "own", std::nullopt, "newer than this program's 3"},
        {"the largest version stops it too", 2147483647, 2147483647, "own", 2147483647, "newer than this program's"},
    };
    // The row without a stored record comes first, because no row removes the record that an
    // earlier one stored.
    for (const Row& r : rows) {
        TearDown();
        TechFixture::SetUp();
        m_prefs->SetString(TzCrossSell::LegacyClickedKey, "appA,appB");
        if (r.storedVersion) {
            TzCrossSellDb db;
            db.dbCrossSellDsVersion = *r.storedVersion;
            db.clickedYesStrings = "own";
            if (r.storedProgramVersion) db.AppCrossSellDsVersion = *r.storedProgramVersion;
            StoreRecord(db);
        }
        eng::LogCapture log;
        TzCrossSell* cs = Start();
        EXPECT_EQ(cs->db->dbCrossSellDsVersion, r.expectedVersion) << r.name;
        // The program's own version is 3 after every start, whatever the record claimed. Had the
        // stored 2147483647 been used as the target, the row that starts at 0 would not end at 3.
        EXPECT_EQ(cs->db->AppCrossSellDsVersion, 3) << r.name;
        if (r.warning) {
            EXPECT_TRUE(log.Contains(r.warning)) << r.name;
        }
        EXPECT_EQ(cs->db->clickedYesStrings, r.expectedClicks) << r.name;
        // The migration reads the legacy preference and does not remove it.
        EXPECT_EQ(m_prefs->GetString(TzCrossSell::LegacyClickedKey), "appA,appB") << "the legacy entry stays";
    }
}

TEST_F(CrossSell, OpenCountsEveryClickAndRemembersTheSkuOnceAndSavesTheFirst) {
    TwoReadyApps();
    std::vector<std::string> opened;
    // SetUrlOpener hands back the previous opener, which is restored at the end because the lambda
    // refers to this test's local vector.
    auto before = eng::NativeHelper::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    // Replaces the configuration from TwoReadyApps with one that has packages. The record and the
    // pictures still fit, because the hash is the same.
    WriteConfig(ConfigXml({{"A", 2, "com.vardune.a"}, {"B", 3, "not a package/../x"}}, {"*: A, B"}));
    TzCrossSell* cs = Start();
    ASSERT_TRUE(cs->ShowFullAd());
    // Called on the plugin directly, past the view, so both clicks count and open the store, while
    // the list of clicked skus takes A only once.
    cs->TickButtonClicked();
    cs->TickButtonClicked();
    Frames(2);
    EXPECT_EQ(Data(cs, "A").clickCount, 2);
    EXPECT_EQ(cs->db->clickedYesStrings, "A");
    // Looks at the stored preferences and not the object in memory: the click must be saved
    // without waiting for the game to end.
    EXPECT_NE(OnDisk("TzCrossSellDb").find("\"clickedYesStrings\":\"A\""), std::string::npos);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.vardune.a",
                                                "https://play.google.com/store/apps/details?id=com.vardune.a"}));

    // B's package from the configuration is no package name: counted, no store link built.
    cs->ShowFullAd();
    // The first of these two shows is A's second and last impression of the cycle, so this one is
    // B's turn.
    cs->ShowFullAd();
    ASSERT_EQ(cs->selectedCsApp->appData().sku, "B");
    cs->TickButtonClicked();
    // Still the two addresses from A. The click itself is remembered all the same, which makes the
    // list "A,B".
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(cs->db->clickedYesStrings, "A,B");
    eng::NativeHelper::SetUrlOpener(before);
}

TEST_F(CrossSell, CloseForgetsTheAppAndASecondCloseDoesNothing) {
    TwoReadyApps();
    TzCrossSell* cs = Start();
    std::vector<std::string> closed;
    cs->onCrossButtonClickedDelegate = [&](const std::string& sku) { closed.push_back(sku); };
    ASSERT_TRUE(cs->ShowFullAd());
    cs->CrossButtonClicked();
    EXPECT_FALSE(cs->selectedCsApp);
    // No app is selected any more, so the callback does not run a second time and the list below
    // holds a single A.
    cs->CrossButtonClicked();
    EXPECT_EQ(closed, (std::vector<std::string>{"A"}));

    cs->ShowFullAd();
    cs->onCrossButtonClickedDelegate = [](const std::string&) { throw std::runtime_error("subscriber failed"); };
    // The exception must not leave CrossButtonClicked, or it would end this test. The selection is
    // still there afterwards, so it is cleared only once the callback has returned.
    cs->CrossButtonClicked();
    EXPECT_TRUE(cs->selectedCsApp) << "a failed callback leaves the app selected";
}

TEST_F(CrossSell, AnInstalledAppIsRetiredAndASharedPictureStaysWhileNamed) {
    WriteConfig(ConfigXml({{"A", 2, "com.vardune.a"}, {"B", 3, "com.vardune.b"}}, {"*: A, B"}));
    // Both records name one file, and only B is in the clicked list, so the callback should report
    // B as clicked and A as not.
    StoreReady({Ready("A", "same.png"), Ready("B", "same.png")}, "B");
    TzCrossSell* cs = Start();
    std::vector<std::pair<std::string, bool>> told;
    cs->onAppInstalledDelegate = [&](const std::vector<CsApp>& apps) {
        for (const CsApp& a : apps) told.emplace_back(a.appConfig().sku, a.IsClickedYes);
    };

    eng::NativeHelper::SetInstalledPackages({"com.vardune.a"});
    cs->CheckDeviceInstalledApps();
    EXPECT_EQ(Data(cs, "A").status, CsAppStatus::Installed);
    EXPECT_EQ(Data(cs, "A").fullAdFilename, "");
    // Retiring A clears its own file name first; the file may go only when no other entry uses it.
    EXPECT_TRUE(fs::exists(m_dir / "CrossSell" / "same.png")) << "B still names the file";

    // A is listed as installed again but has already been retired, so only B is reported this time
    // and told ends up with one entry for each app.
    eng::NativeHelper::SetInstalledPackages({"com.vardune.a", "com.vardune.b"});
    cs->CheckDeviceInstalledApps();
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "same.png"));
    EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"A", false}, {"B", true}}));
    // Installed apps never come back into the rotation, so nothing is left to show.
    EXPECT_FALSE(cs->ShowFullAd());
}

TEST_F(CrossSell, TheSummaryListsThePriorityWithoutOurOwnSku) {
    WriteConfig(ConfigXml({{"A", 2}, {"tamblo", 5}, {"B", 3}}, {"*: tamblo, A, B"}));
    StoreReady({Ready("A", "A.png")});
    TzCrossSell* cs = Start();
    cs->ShowFullAd();
    // Our own sku is left out before the numbering, so A is number 1 although tamblo stands first
    // in the list. A has one of its two impressions, and B is listed but not counted as available,
    // since it has no picture.
    EXPECT_EQ(cs->GetAppStatusSummary(),
              "[TzCrossSell] Ads Summary: 1 of 2 available apps. Priority:\n"
              "[1]: A \t[ReadyToServe, impression=1/2] <- CURRENTLY SHOWING THIS AD\n"
              "[2]: B \t[PreparingAd, impression=0/3]\n\n\n");
}

TEST_F(CrossSell, AResumeDuringAResumeRoutineStartsNothing) {
    TwoReadyApps();
    TzCrossSell* cs = Start();
    // Lets the start-up routines run out, so that the lock is free and any later message comes
    // from the resume under test.
    Frames(3);
    ASSERT_FALSE(cs->AppResumeCoroutineLock);
    // Pretends that a resume routine is already running.
    cs->AppResumeCoroutineLock = true;
    eng::LogCapture log;
    // A pause of false is the resume.
    cs->_OnApplicationPause(false);
    Frames(3);
    EXPECT_FALSE(log.Contains("Download Images rountine completed")) << "no chain ran";
    // The second half shows that the lock alone held the chain back: the same call now runs it,
    // and the routine frees the lock itself.
    cs->AppResumeCoroutineLock = false;
    cs->_OnApplicationPause(false);
    Frames(3);
    EXPECT_TRUE(log.Contains("Download Images rountine completed"));
    EXPECT_FALSE(cs->AppResumeCoroutineLock);
}

// JSON is the stored form and XML the one for configuration and printing. JSON has the status as a
// number, 1 for ReadyToServe, and XML has it by name, so renaming a value breaks the XML and
// reordering the values breaks stored records.
TEST(CrossSellRecord, TheLayoutVersionIsStoredInJsonButNotInXml) {
    TzCrossSellDb db;
    db.appData = {Ready("A", "A.png")};
    const std::string json = ModelToJsonText(db);
    EXPECT_NE(json.find("\"AppCrossSellDsVersion\":3"), std::string::npos) << json;
    EXPECT_NE(json.find("\"status\":1"), std::string::npos) << json;
    eng::XmlNode xml = ModelToXml(db);
    EXPECT_EQ(xml.Child("AppCrossSellDsVersion"), nullptr);
    ASSERT_NE(xml.Child("appData"), nullptr);
    EXPECT_EQ(xml.Child("appData")->children.at(0).Child("status")->text, "ReadyToServe");
    // Reading the name back has to give the same value, so writing and reading must share one set
    // of names.
    EXPECT_EQ(ModelFromXmlText<TzCrossSellDb>(xml.Write(false)).appData.at(0).status, CsAppStatus::ReadyToServe);
}

TEST(CrossSellRecord, TextThatIsNoUtf8IsWrittenAndReadAsReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Each byte that belongs to no valid character becomes one U+FFFD (EF BF BD) of its own: the
    // two bytes of the cut sequence give two, the three of the surrogate half give three. The last
    // row has whole characters of two, three and four bytes, which must pass unchanged.
    const Row rows[] = {
        {"one stray byte", "app\xff", "app" + fffd},
        {"a sequence cut short", "a\xE2\x82", "a" + fffd + fffd},
        {"an overlong slash", "\xC0\xAF", fffd + fffd},
        {"a surrogate half", "x\xED\xA0\x80", "x" + fffd + fffd + fffd},
        {"whole characters stay", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Row& r : rows) {
        TzCrossSellDb db;
        db.appData = {Ready(r.text, "A.png")};
        db.clickedYesStrings = r.text;
        TzCrossSellDb back;
        // Tested as a round trip because a record that cannot be written or read back would cost
        // the player all its counters.
        ASSERT_NO_THROW(back = ModelFromJsonText<TzCrossSellDb>(ModelToJsonText(db))) << r.name;
        EXPECT_EQ(back.appData.at(0).sku, r.expected) << r.name;
        EXPECT_EQ(back.clickedYesStrings, r.expected) << r.name;
        // The JSON value must already be clean when it is built, not only in the text that
        // ModelToJsonText makes, or this dump would throw.
        EXPECT_NO_THROW((void)ModelToJson(db).dump()) << r.name;
        // A download is cleaned as it is read.
        const auto config = ModelFromXmlText<TzCrossSellConfig>(
            "<TzCrossSellConfig><appConfigs><csAppConfig><sku>" + r.text +
            "</sku></csAppConfig></appConfigs></TzCrossSellConfig>");
        EXPECT_EQ(config.appConfigs.at(0).sku, r.expected) << r.name;
    }
}

TEST_F(CrossSell, ABadByteInADownloadedSkuLeavesTheRecordReadableAtTheNextStart) {
    // The bad byte is in both the configuration and the priority list. Both must be cleaned in the
    // same way, or the two skus would no longer match and the app would drop out of the merge.
    WriteConfig(ConfigXml({{"A\xff", 2}}, {"*: A\xff"}));
    StoreReady({});
    TzCrossSell* cs = Start();
    Frames(3);
    ASSERT_EQ(cs->db->appData.size(), 1u);
    TzCrossSellDb stored;
    // Parses what is really in the preferences after three frames, which is what the next start
    // will find.
    ASSERT_NO_THROW(stored = ModelFromJsonText<TzCrossSellDb>(OnDisk("TzCrossSellDb")));
    EXPECT_EQ(stored.appData.at(0).sku, "A\xEF\xBF\xBD");

    eng::LogCapture log;
    // Stands for a restart. The folder and the preferences outlive it, while the old plugin does
    // not, so cs has to be fetched again.
    TearDown();
    TechFixture::SetUp();
    cs = Start();
    EXPECT_FALSE(log.Contains("Failed to deserialize")) << "the next start reads the record";
    EXPECT_EQ(cs->db->appData.size(), 1u);
}

TEST_F(CrossSell, AConfigurationGivesAtMostTheCappedAppsAndTheRecordKeepsOnlyListedOnes) {
    std::vector<App> apps;
    std::string priority = "*: ";
    // Thirty apps more than the cap, all of them in the priority list, so both the configuration
    // and the merged list have to be cut.
    for (size_t i = 0; i < TzCrossSellConfig::MaxApps + 30; ++i) {
        apps.push_back({"app" + std::to_string(i), 2});
        priority += (i ? ", app" : "app") + std::to_string(i);
    }
    WriteConfig(ConfigXml(apps, {priority}));
    // Left over from earlier configurations: an app no longer listed, with
    // its picture, and a picture no entry names.
    CsAppData gone = Ready("gone", "gone.png");
    // app1 is within the cap and already has a picture and seven impressions, so it shows what
    // must survive the tidying.
    CsAppData kept = Ready("app1", "app1.png");
    kept.impressionCount = 7;
    StoreReady({gone, kept});
    WritePicture("orphan.png");

    TzCrossSell* cs = Start();
    ASSERT_TRUE(cs->crossableCsApps);
    EXPECT_EQ(cs->crossableCsApps->size(), TzCrossSellConfig::MaxApps);
    EXPECT_EQ(cs->config->appConfigs.size(), TzCrossSellConfig::MaxApps);
    EXPECT_EQ(cs->db->appData.size(), TzCrossSellConfig::MaxApps);
    // The entry for "gone" is dropped although it was ready. The record would otherwise grow with
    // every change of the configuration.
    EXPECT_THROW(Data(cs, "gone"), std::runtime_error);
    EXPECT_EQ(Data(cs, "app1").impressionCount, 7) << "a listed app keeps its counters";
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "gone.png"));
    // The tidying goes by the file names in the record, so a picture that no entry mentions is
    // deleted, while the configuration file in the same folder stays.
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "orphan.png"));
    EXPECT_TRUE(fs::exists(m_dir / "CrossSell" / "app1.png"));
    EXPECT_TRUE(fs::exists(m_dir / "CrossSell" / "TzCrossSellConfig.xml"));
    ASSERT_TRUE(cs->ShowFullAd());
    // app0 stands before it in the list but has no picture, so the only ready app is chosen.
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "app1");
}

TEST_F(CrossSell, AStoredPictureThatFailsItsCheckIsDeletedAndItsAppPreparesAgain) {
    TwoReadyApps();
    // A file a release before the check may have kept.
    std::ofstream(m_dir / "CrossSell" / "A.png", std::ios::binary) << "P6\n1024 1024\n65535\n";
    TzCrossSell* cs = Start();
    ASSERT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "B");
    EXPECT_EQ(Data(cs, "A").status, CsAppStatus::PreparingAd);
    EXPECT_EQ(Data(cs, "A").fullAdHash, "");
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "A.png"));
}

TEST(CrossSellCache, EachAppGetsItsOwnPictureFileName) {
    struct Row {
        const char* name;
        std::string sku;
        std::string url;
        std::string expected;
    };
    const std::string longName(300, 'n');
    // The file name is the sku in lower case, an underscore and the last part of the address, so
    // two apps that both use ad.png do not overwrite each other's picture. An empty expected name
    // means that only the form of the result is checked.
    const Row rows[] = {
        {"a plain sku", "drevik", "http://h/p/ad.png", "drevik_ad.png"},
        {"letter case of the sku does not matter", "Drevik", "http://h/q/ad.png", "drevik_ad.png"},
        {"a sku with a separator is digested", "a/b", "http://h/ad.png", ""},
        {"a query stays part of the name", "x", "http://h/ad.png?v=2", "x_ad.png?v=2"},
        {"no name", "x", "http://h/", ""},
    };
    for (const Row& r : rows) {
        const std::string got = TzCrossSellCache::PictureFileName(r.sku, r.url);
        // An address that ends in a slash has no last part, so the result must be a name that
        // IsBareName refuses, and nothing gets stored under it.
        if (r.url.ends_with("/")) {
            EXPECT_FALSE(TzCrossSellCache::IsBareName(got)) << r.name;
        } else if (r.expected.empty()) {
            EXPECT_TRUE(TzCrossSellCache::IsBareName(got)) << r.name << ": " << got;
            // The leading "~" marks a digested name; no separator from the sku may be left in it.
            EXPECT_TRUE(got.starts_with("~")) << r.name << ": " << got;
        } else {
            EXPECT_EQ(got, r.expected) << r.name;
        }
    }
    // If the slash were simply replaced by an underscore, "a/b" and "a_b" would share one file.
    EXPECT_NE(TzCrossSellCache::PictureFileName("a/b", "http://h/ad.png"),
              TzCrossSellCache::PictureFileName("a_b", "http://h/ad.png"));
    // The 300 letters are cut to the cap; the two extra bytes are the sku "x" and its underscore.
    EXPECT_LE(TzCrossSellCache::PictureFileName("x", "http://h/" + longName).size(),
              TzCrossSellCache::MaxAddressNameBytes + 2);
}
