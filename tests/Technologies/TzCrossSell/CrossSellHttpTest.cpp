// The cross-promotion downloads over real HTTP against the dev server on the
// loopback: the configuration and the pictures, what a second pass sends,
// a changed tag, a missing picture and addresses that are refused.
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"
#include "devserver/DevCrossSell.h"
#include "devserver/DevServer.h"
#include "platform/Time.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/DevServerFixture.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs the cross-promotion downloads and compares three views of the result: the requests the
// server recorded, the files in the CrossSell folder and the status record in cs->db. A test first
// arranges what the pass should meet, by changing the server's store under its mutex, scripting
// replies or saving a record, and then starts the host. Later passes are started with
// _OnApplicationPause(false). Settle has to follow each start, because downloads move on only
// while the web is polled and frames run.
class CrossSellHttp : public testsupport::DevServerFixture {
protected:
    // Frames with the web polled, as the app runs them, until the resume routine has ended.
    void Settle(TzCrossSell* cs) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The body runs once before the condition is read, so work that needs a first frame to
        // begin gets one. The short sleep leaves the server time to answer instead of spinning.
        do {
            eng::Web::Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((cs->AppResumeCoroutineLock || eng::Web::Pending()) && std::chrono::steady_clock::now() < give_up);
        // Running out of time is recorded as a failure but does not end the test, so the checks
        // after it still report what state was reached.
        EXPECT_FALSE(cs->AppResumeCoroutineLock) << "still downloading after 5 s";
        Frames(2);
    }
    // Whatever the start's own pass should see, such as store changes, scripted replies or a saved
    // record, has to be in place before this call.
    TzCrossSell* StartAndSettle() {
        StartHost();
        TzCrossSell* cs = TechMgr::CrossSell();
        Settle(cs);
        return cs;
    }
    // Reads in binary so the bytes can be compared exactly. A file that cannot be opened gives an
    // empty string.
    std::string OnDiskFile(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The configuration path is asked for other keys too, so only requests with the key
    // "cross_sell" count.
    size_t CrossSellConfigAsks() const {
        size_t n = 0;
        for (const auto& r : server.Requests("/config")) n += r.Field("key") == "cross_sell";
        return n;
    }
    // Counts by the start of the path, whether or not the picture exists. A path such as
    // "/a/crosssell/x.png" is not counted.
    size_t PictureAsks() const {
        size_t n = 0;
        for (const auto& r : server.Requests()) n += r.path.starts_with("/crosssell/");
        return n;
    }
    CsAppStatus StatusOf(TzCrossSell* cs, const std::string& sku) const {
        for (const CsAppData& d : cs->db->appData)
            if (d.sku == sku) return d.status;
        // The status returned below is one that some tests expect, so the recorded failure is what
        // keeps an absent app from passing for a preparing one.
        ADD_FAILURE() << "no data for " << sku;
        return CsAppStatus::PreparingAd;
    }
    // A record in which drevik is ready under its served tag "d1", with this picture file.
    void StoreDrevikReady(const std::string& file, const std::string& bytes) {
        TzCrossSellDb db;
        db.dbCrossSellDsVersion = 3;
        CsAppData ready;
        ready.sku = "drevik";
        ready.status = CsAppStatus::ReadyToServe;
        // The stored hash equals the served tag, so the picture counts as current. A test that
        // wants a new download changes the tag on the server, for example to "d2".
        ready.fullAdHash = "d1";
        ready.fullAdFilename = file;
        db.appData = {ready};
        // The record goes into the preferences as JSON, so this has to happen before the host
        // starts and the component loads it.
        m_prefs->SetString("TzCrossSellDb", ModelToJsonText(db));
        // An output stream does not create folders, so without this the picture would silently not
        // be written.
        fs::create_directories(m_dir / "CrossSell");
        std::ofstream(m_dir / "CrossSell" / file, std::ios::binary) << bytes;
    }
    // Makes the configuration look old by moving its file's write time back, with no real waiting.
    // The file must already exist, or setting the time throws.
    void AgeConfig(std::chrono::hours age) {
        fs::path p = m_dir / "CrossSell" / "TzCrossSellConfig.xml";
        fs::last_write_time(p, fs::file_time_type::clock::now() - age);
    }

};

} // namespace

TEST_F(CrossSellHttp, AFreshInstallDownloadsTheConfigurationAndBothPicturesAsServed) {
    TzCrossSell* cs = StartAndSettle();
    auto asks = server.Requests("/config");
    ASSERT_EQ(CrossSellConfigAsks(), 1u);
    for (const auto& r : asks)
        if (r.Field("key") == "cross_sell") {
            // Compares the whole form, so an added or reordered field fails as well.
            EXPECT_EQ(r.form, (eng::WebPairs{{"key", "cross_sell"}, {"environment", "live"}}));
            EXPECT_EQ(r.Header("api_key"), kApiKey);
        }
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 1u);

    // The name on disk is the app's sku, an underscore and the picture's name, for example
    // "drevik_drevik_portrait.png". The bytes must equal the served ones.
    for (const char* sku : {"drevik", "orbelle"}) {
        const std::string name = std::string(sku) + "_portrait.png";
        EXPECT_EQ(OnDiskFile(m_dir / "CrossSell" / (std::string(sku) + "_" + name)), devserver::CrossSellPicturePng(name))
            << name << " under its app's own name";
    }
    EXPECT_NE(OnDiskFile(m_dir / "CrossSell" / "TzCrossSellConfig.xml").find("<configSource>dev</configSource>"),
              std::string::npos);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // The call comes before the size checks because they read the sprite of the advertisement it
    // shows.
    EXPECT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->cachedSprite->Width(), 640);
    EXPECT_EQ(cs->cachedSprite->Height(), 1136);
}

TEST_F(CrossSellHttp, ASecondPassSendsNothingAndAChangedTagOneRequest) {
    TzCrossSell* cs = StartAndSettle();
    // Forgets the start's requests, so the counts below belong to the later passes alone.
    server.Reset();
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(server.Requests().size(), 0u) << "a fresh configuration and cached pictures need no request";

    {
        // The store is shared with the running server, so it is changed only while its mutex is
        // held.
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellApps[1].tag = "o2";
    }
    // A fresh configuration is not asked again, so the new tag would go unnoticed. Five hours is
    // old enough for a new download.
    AgeConfig(std::chrono::hours(5));
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), 1u) << "an old configuration is asked again";
    // One picture request in total, and the next check shows it is orbelle's: drevik's tag is
    // unchanged and its file stays in use.
    EXPECT_EQ(PictureAsks(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 1u);
    EXPECT_EQ(cs->db->appData[1].fullAdHash, "o2");
}

TEST_F(CrossSellHttp, AMissingPictureLeavesItsAppPreparingWhileTheNextDownloads) {
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.insert("drevik_portrait.png");
    }
    TzCrossSell* cs = StartAndSettle();
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // The failed download must not leave a file under the picture's final name.
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "drevik_drevik_portrait.png"));
    ASSERT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "orbelle");

    // The next pass tries it again.
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.clear();
    }
    // The configuration is still fresh here, so the retry comes from the app's unfinished status
    // and needs no new configuration.
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
}

TEST_F(CrossSellHttp, PictureAddressesThatLeaveTheFolderOrTheWebAreNotFetched) {
    const std::string base = server.BaseUrl();
    struct Row {
        const char* name;
        std::string url;
    };
    // The first three addresses end in "..", "." or nothing, which cannot serve as a file name.
    // The configuration's own name would overwrite the configuration, and the last two addresses
    // are not web ones.
    const Row rows[] = {
        {"parent folder", base + "/crosssell/.."},
        {"this folder", base + "/crosssell/."},
        {"no name", base + "/crosssell/"},
        {"back slashes", base + "/crosssell/..\\..\\prefs.sqlite3"},
        {"the configuration's own name", base + "/crosssell/TzCrossSellConfig.xml"},
        {"a file address", "file:///etc/passwd"},
        {"another scheme", "ftp://127.0.0.1/x.png"},
    };
    {
        std::lock_guard lock(server.Store().mutex);
        auto& apps = server.Store().crossSellApps;
        // The usual apps are removed, so any picture request seen later could only come from a
        // refused address.
        apps.clear();
        for (size_t i = 0; i < std::size(rows); ++i)
            apps.push_back({"bad" + std::to_string(i), "Bad", "com.vardune.bad", "bad", "x.png", "t1", 2, rows[i].url});
    }
    TzCrossSell* cs = StartAndSettle();
    ASSERT_TRUE(cs->crossableCsApps);
    // A refused address does not remove its app from the list; the app just stays in preparation.
    EXPECT_EQ(cs->crossableCsApps->size(), std::size(rows));
    EXPECT_EQ(PictureAsks(), 0u);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(StatusOf(cs, "bad" + std::to_string(i)), CsAppStatus::PreparingAd) << rows[i].name;
    for (const auto& e : fs::directory_iterator(m_dir / "CrossSell"))
        EXPECT_EQ(e.path().filename(), "TzCrossSellConfig.xml") << "nothing but the configuration was written";
}

TEST_F(CrossSellHttp, InDeveloperModeAndForANewRemoteVersionTheConfigurationIsAskedAgain) {
    TzKey::IsDevMode = true;
    TzCrossSell* cs = StartAndSettle();
    ASSERT_EQ(CrossSellConfigAsks(), 1u);
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), 2u) << "the age limit is 0 hours";
    // The two requests are the start's, one for each app. Asking for the configuration again does
    // not fetch unchanged pictures again.
    EXPECT_EQ(PictureAsks(), 2u) << "the pictures' tags are unchanged";

    TzKey::IsDevMode = false;
    cs->Init();
    Settle(cs);
    // Counted only after the new Init has settled, so it does not matter here whether Init itself
    // asked for the configuration.
    const size_t before = CrossSellConfigAsks();
    cs->TzCrossSell_OnRemoteConfigRefreshed(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), before) << "the same version changes nothing";
    // The file is aged only after the check with false, which therefore ran against a recent
    // configuration.
    AgeConfig(std::chrono::hours(5));
    cs->TzCrossSell_OnRemoteConfigRefreshed(true);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), before + 1);
}

TEST_F(CrossSellHttp, ALandscapeProductReadsOnlyTheLandscapePictures) {
    // Set before the start, because the start's own pass already chooses which pictures to read.
    TzKey::IsPortrait = false;
    TzCrossSell* cs = StartAndSettle();
    ASSERT_TRUE(cs->crossableCsApps);
    EXPECT_EQ(PictureAsks(), 0u) << "the served apps have portrait pictures only";
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::PreparingAd);
}

TEST_F(CrossSellHttp, AConfigurationMergedWhileAPictureIsAwaitedLeavesTheRecordWhole) {
    // The first picture of the start's pass comes late; meanwhile the debug
    // panel's download merges a configuration with many more apps, so the
    // record's list of entries grows under the waiting pass.
    server.Script(devserver::CrossSellPicturePath("drevik_portrait.png"),
                  {.body = devserver::CrossSellPicturePng("drevik_portrait.png"), .delayMs = 600,
                   .contentType = "image/png"});
    // The host is started directly, since StartAndSettle would wait until the delayed picture had
    // arrived.
    StartHost();
    TzCrossSell* cs = TechMgr::CrossSell();
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the server has recorded the picture request. The reply is held back for 600 ms,
    // and the merge has to fall within that time.
    while (server.Requests(devserver::CrossSellPicturePath("drevik_portrait.png")).empty() &&
           std::chrono::steady_clock::now() < give_up) {
        eng::Web::Poll();
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(cs->AppResumeCoroutineLock) << "the start's pass waits for its first picture";
    {
        std::lock_guard lock(server.Store().mutex);
        auto& apps = server.Store().crossSellApps;
        // Forty more entries bring the record from 2 to 42. Growth like this can move a vector's
        // elements, so a reference or pointer to an entry kept across the wait would no longer be
        // valid.
        for (int i = 0; i < 40; ++i)
            apps.push_back({"extra" + std::to_string(i), "Extra", "com.vardune.extra", "extra", "missing.png", "e1", 2});
        // The added apps' picture is reported missing, so they stay in preparation and cannot be
        // chosen below.
        server.Store().crossSellMissing.insert("missing.png");
    }
    // Merges while the pass still holds its lock, which is the overlap this test is about.
    cs->_DownloadLiveConfig();
    Settle(cs);
    while (eng::Web::Pending() && std::chrono::steady_clock::now() < give_up + std::chrono::seconds(5)) {
        eng::Web::Poll();
        Frames(1);
    }
    Frames(3);
    ASSERT_EQ(cs->db->appData.size(), 42u);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "extra0"), CsAppStatus::PreparingAd);
    for (const CsAppData& d : cs->db->appData)
        if (d.sku.starts_with("extra")) {
            // An empty hash shows that the waiting pass wrote its result to drevik's entry and not
            // to one of the new ones.
            EXPECT_EQ(d.fullAdHash, "") << d.sku;
        }
    ASSERT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "drevik");
}

TEST_F(CrossSellHttp, APictureThatIsNoPngWithinTheCapsIsNeitherKeptNorShown) {
    for (const testsupport::HostilePicture& h : testsupport::HostilePictures()) {
        // The framework sets the fixture up once per test, so each picture gets a new one by hand.
        // The first TearDown ends the framework's own set-up, and the framework's final TearDown
        // ends the last one made here.
        TearDown();
        SetUp();
        fs::remove_all(m_dir / "CrossSell");
        server.Reset();
        // drevik was ready with an earlier picture; its new tag brings the hostile one.
        {
            std::lock_guard lock(server.Store().mutex);
            server.Store().crossSellApps[0].tag = "d2";
        }
        server.Script(devserver::CrossSellPicturePath("drevik_portrait.png"),
                      {.body = h.bytes, .contentType = "image/png", .sticky = true});
        // Comes after SetUp and the folder's removal, since it writes into both the preferences
        // and the folder. The old picture is a valid one, so only the new download can cause the
        // refusal.
        StoreDrevikReady("drevik_old.png", devserver::CrossSellPicturePng("drevik_portrait.png"));

        TzCrossSell* cs = StartAndSettle();
        EXPECT_EQ(server.Requests(devserver::CrossSellPicturePath("drevik_portrait.png")).size(), 1u) << h.name;
        // The earlier picture is not used as a fallback once the new tag's picture has been
        // refused.
        EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd) << h.name;
        EXPECT_EQ(cs->db->appData[0].fullAdFilename, "") << h.name;
        EXPECT_EQ(cs->db->appData[0].fullAdHash, "") << h.name << ": the next pass asks again";
        EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe) << h.name;
        // Neither the hostile picture nor drevik's old file may remain, so what is left is the
        // configuration and orbelle's picture.
        for (const auto& e : fs::directory_iterator(m_dir / "CrossSell")) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "TzCrossSellConfig.xml" || name.find("orbelle") != std::string::npos)
                << h.name << ": " << name << " is kept";
        }
        ASSERT_TRUE(cs->ShowFullAd()) << h.name;
        EXPECT_EQ(cs->selectedCsApp->appData().sku, "orbelle") << h.name;
    }
}

TEST_F(CrossSellHttp, AppsWhosePictureAddressesEndAlikeKeepTheirOwnFiles) {
    {
        std::lock_guard lock(server.Store().mutex);
        auto& apps = server.Store().crossSellApps;
        // Both addresses end in "drevik_portrait.png", so names taken from the address alone would
        // collide and the second picture would replace the first.
        apps[0].pictureUrl = server.BaseUrl() + "/a" + devserver::CrossSellPicturePath("drevik_portrait.png");
        apps[1].pictureUrl = server.BaseUrl() + "/b" + devserver::CrossSellPicturePath("drevik_portrait.png");
    }
    const std::string drevik = devserver::CrossSellPicturePng("drevik_portrait.png");
    const std::string orbelle = devserver::CrossSellPicturePng("orbelle_portrait.png");
    // The two paths serve different bytes, so a mix-up between the files shows in the comparison
    // below.
    server.Script("/a/crosssell/drevik_portrait.png", {.body = drevik, .contentType = "image/png", .sticky = true});
    server.Script("/b/crosssell/drevik_portrait.png", {.body = orbelle, .contentType = "image/png", .sticky = true});
    TzCrossSell* cs = StartAndSettle();
    // These refer to elements of the record's list, which is fine here because no further pass
    // runs in this test.
    const CsAppData& a = cs->db->appData.at(0);
    const CsAppData& b = cs->db->appData.at(1);
    ASSERT_EQ(a.status, CsAppStatus::ReadyToServe);
    ASSERT_EQ(b.status, CsAppStatus::ReadyToServe);
    EXPECT_NE(a.fullAdFilename, b.fullAdFilename);
    EXPECT_EQ(OnDiskFile(m_dir / "CrossSell" / a.fullAdFilename), drevik);
    EXPECT_EQ(OnDiskFile(m_dir / "CrossSell" / b.fullAdFilename), orbelle);
}

TEST_F(CrossSellHttp, APictureThatWouldOverfillTheFolderIsNotWritten) {
    // drevik's cached picture takes all but 1 KiB of the folder's room.
    StoreDrevikReady("drevik_big.png", std::string(TzCrossSellCache::MaxFolderBytes - 1024, 'x'));

    TzCrossSell* cs = StartAndSettle();
    // The picture is still requested once and refused only when it would be stored. With 1,024
    // bytes of room left it does not fit.
    EXPECT_EQ(server.Requests(devserver::CrossSellPicturePath("orbelle_portrait.png")).size(), 1u);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::PreparingAd);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir / "CrossSell")) ++files;
    EXPECT_EQ(files, 2u) << "the configuration and drevik's picture";
}

// A picture that cannot be written (as on a full disk) stops the pass, and
// the passes after it wait, an hour and then twice as long, instead of
// downloading every picture again at every start.
TEST_F(CrossSellHttp, APictureThatCannotBeWrittenMakesTheDownloadsWait) {
    // Cut to whole seconds, so that the steps of 3,599 and 1 second below land exactly on the
    // hour.
    const auto t0 = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    eng::UtcClock::Pin(t0);
    // The destructor releases the pinned clock however the test body is left, so later tests do
    // not run with a stopped time.
    struct Release {
        ~Release() { eng::UtcClock::Release(); }
    } release;
    // A folder with the picture's name makes writing the file fail, which stands in for a full
    // disk.
    fs::create_directories(m_dir / "CrossSell" / "drevik_drevik_portrait.png"); // in the way of the file
    TzCrossSell* cs = StartAndSettle();
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 0u) << "the pass stops at the failure";
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);

    // Each step is added to the clock. After the failure at 0 s the passes at 0 s and 3,599 s
    // wait, and the one at 3,600 s tries and fails. The next wait is 7,200 s, so 7,200 s is too
    // early and 10,800 s tries again.
    struct Pass {
        std::chrono::seconds after;
        size_t pictureAsks;
    } passes[] = {
        {std::chrono::seconds(0), 0},     // at once: waits
        {std::chrono::seconds(3599), 0},  // not yet an hour
        {std::chrono::seconds(1), 1},     // an hour: tries, fails again
        {std::chrono::seconds(3600), 0},  // the second wait is two hours
        {std::chrono::seconds(3600), 1},
    };
    for (const Pass& p : passes) {
        eng::UtcClock::Advance(p.after);
        // Cleared before each pass, so the count is of that pass alone.
        server.Reset();
        cs->_OnApplicationPause(false);
        Settle(cs);
        EXPECT_EQ(PictureAsks(), p.pictureAsks) << "after " << p.after.count() << " s more";
    }

    // Room again: the next try writes both, and the waits start over.
    fs::remove(m_dir / "CrossSell" / "drevik_drevik_portrait.png");
    // The last failure was at 10,800 s. Doubling again would make the wait four hours, and this
    // step covers all of it.
    eng::UtcClock::Advance(std::chrono::hours(4));
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // The stored retry time is gone after a successful pass, so a later failure would begin again
    // with the shortest wait.
    EXPECT_FALSE(m_prefs->HasKey("TzCrossSell.pictureRetryAt"));
}
