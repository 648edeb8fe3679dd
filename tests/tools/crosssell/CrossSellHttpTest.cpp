// The cross-promotion downloads over real HTTP against the dev server on the
// loopback: the configuration and the pictures, what a second pass sends,
// a changed tag, a missing picture and addresses that are refused.
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "devserver/DevCrossSell.h"
#include "devserver/DevServer.h"
#include "platform/Time.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/DevServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Tests judge a download pass by the requests the server recorded, the files under m_dir /
// "CrossSell" and the statuses in cs->db. Whatever a test wants different in the server's store,
// in TzKey or on disk for the first pass has to be set before StartAndSettle, because starting the
// host already runs that pass.
class CrossSellHttp : public testsupport::DevServerFixture {
protected:
    // Frames with the web polled, as the app runs them, until the resume routine has ended.
    void Settle(TzCrossSell* cs) {
        // The deadline is on the steady clock, so pinning or advancing eng::UtcClock in a test
        // does not change how long this waits.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The body runs once before the lock is read, so a routine that takes the lock only during
        // a frame still gets that frame.
        do {
            // Polling comes before the frame so that a reply which has arrived can be used in the
            // same turn.
            eng::Web::Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((cs->AppResumeCoroutineLock || eng::Web::Pending()) && std::chrono::steady_clock::now() < give_up);
        EXPECT_FALSE(cs->AppResumeCoroutineLock) << "still downloading after 5 s";
        Frames(2);
    }
    // The returned object has finished its first pass, so a test can read statuses and counts at
    // once.
    TzCrossSell* StartAndSettle() {
        StartHost();
        TzCrossSell* cs = TechMgr::CrossSell();
        Settle(cs);
        return cs;
    }
    // Binary mode keeps the PNG bytes unchanged for the comparison with the served ones. A file
    // that cannot be opened gives an empty string, so a missing picture shows up as a failed
    // comparison and not as an exception.
    std::string OnDiskFile(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    size_t CrossSellConfigAsks() const {
        size_t n = 0;
        // Other configurations are asked at the same path, so the form's key decides; the
        // comparison adds 1 or 0.
        for (const auto& r : server.Requests("/config")) n += r.Field("key") == "cross_sell";
        return n;
    }
    size_t PictureAsks() const {
        size_t n = 0;
        // Anything asked under /crosssell/ counts, also a picture the server answers with not
        // found.
        for (const auto& r : server.Requests()) n += r.path.starts_with("/crosssell/");
        return n;
    }
    CsAppStatus StatusOf(TzCrossSell* cs, const std::string& sku) const {
        for (const CsAppData& d : cs->db->appData)
            if (d.sku == sku) return d.status;
        // The failure is recorded here because the value returned below is also a status some
        // tests expect; without it a missing sku would pass for an app that is still preparing.
        ADD_FAILURE() << "no data for " << sku;
        return CsAppStatus::PreparingAd;
    }
    // Makes the stored configuration look old by moving back its modification time. The file has
    // to exist already, since last_write_time throws otherwise. The time is taken from the file
    // clock itself, whose epoch need not be that of system_clock.
    void AgeConfig(std::chrono::hours age) {
        fs::path p = m_dir / "CrossSell" / "TzCrossSellConfig.xml";
        fs::last_write_time(p, fs::file_time_type::clock::now() - age);
    }

};

} // namespace

TEST_F(CrossSellHttp, AFreshInstallDownloadsTheConfigurationAndBothPicturesAsServed) {
    TzCrossSell* cs = StartAndSettle();
    auto asks = server.Requests("/config");
    // Asserted before the loop, which would check nothing if no such request had been sent.
    ASSERT_EQ(CrossSellConfigAsks(), 1u);
    for (const auto& r : asks)
        if (r.Field("key") == "cross_sell") {
            // The whole list of pairs is compared, so an extra field or another order fails too.
            EXPECT_EQ(r.form, (eng::WebPairs{{"key", "cross_sell"}, {"environment", "live"}}));
            EXPECT_EQ(r.Header("api_key"), kApiKey);
        }
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 1u);

    for (const char* name : {"drevik_portrait.png", "orbelle_portrait.png"})
        EXPECT_EQ(OnDiskFile(m_dir / "CrossSell" / name), devserver::CrossSellPicturePng(name)) << name;
    EXPECT_NE(OnDiskFile(m_dir / "CrossSell" / "TzCrossSellConfig.xml").find("<configSource>dev</configSource>"),
              std::string::npos);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // ShowFullAd comes before the sprite is read; the size expected below is that of the served
    // PNG.
    EXPECT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->cachedSprite->Width(), 640);
    EXPECT_EQ(cs->cachedSprite->Height(), 1136);
}

TEST_F(CrossSellHttp, ASecondPassSendsNothingAndAChangedTagOneRequest) {
    TzCrossSell* cs = StartAndSettle();
    // Clears the recorded requests, so the counts below leave out the first pass.
    server.Reset();
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(server.Requests().size(), 0u) << "a fresh configuration and cached pictures need no request";

    {
        // The server answers from a thread of its own, so its store is changed under the mutex.
        // The block ends before Settle so that the lock is not held while requests are being
        // answered.
        std::lock_guard lock(server.Store().mutex);
        // Index 1 is orbelle, as the picture request checked below shows.
        server.Store().crossSellApps[1].tag = "o2";
    }
    // The new tag reaches the game only with a new configuration, and a fresh file is not asked
    // for again, as the pass above showed. Five hours is past the age limit.
    AgeConfig(std::chrono::hours(5));
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), 1u) << "an old configuration is asked again";
    // drevik's tag is the same as before, so its file on disk is kept and only orbelle is
    // downloaded.
    EXPECT_EQ(PictureAsks(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 1u);
    EXPECT_EQ(cs->db->appData[1].fullAdHash, "o2");
}

TEST_F(CrossSellHttp, AMissingPictureLeavesItsAppPreparingWhileTheNextDownloads) {
    {
        // Set before the host starts, because the first pass runs inside StartAndSettle.
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.insert("drevik_portrait.png");
    }
    TzCrossSell* cs = StartAndSettle();
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // The body of a not-found answer must not end up on disk under the picture's name, where a
    // later pass could take it for a cached picture.
    EXPECT_FALSE(fs::exists(m_dir / "CrossSell" / "drevik_portrait.png"));
    // drevik stands first in the served priorities but is not ready, so the choice falls to
    // orbelle. This is an ASSERT because the next line dereferences selectedCsApp.
    ASSERT_TRUE(cs->ShowFullAd());
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "orbelle");

    // The next pass tries it again.
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.clear();
    }
    // No time has to pass here: a picture the server lacks is tried again on the very next pass,
    // unlike one that could not be written, which makes later passes wait.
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
    // The first five addresses point at the dev server, but their last part is no usable picture
    // name inside the CrossSell folder: it is empty, a dot name, holds back slashes or would
    // overwrite the configuration. The last two do not use a web scheme.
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
        // Without the default apps a single picture request is enough to show that one of the rows
        // was fetched.
        apps.clear();
        // The sku carries the row's index, bad0 to bad6, which the status check below uses to name
        // the row that failed.
        for (size_t i = 0; i < std::size(rows); ++i)
            apps.push_back({"bad" + std::to_string(i), "Bad", "com.vardune.bad", "bad", "x.png", "t1", 2, rows[i].url});
    }
    TzCrossSell* cs = StartAndSettle();
    ASSERT_TRUE(cs->crossableCsApps);
    // A refused address costs the app its picture only; the app itself stays in the list.
    EXPECT_EQ(cs->crossableCsApps->size(), std::size(rows));
    // This count sees only requests that reach the dev server, so the file and ftp rows rest on
    // the status and folder checks below.
    EXPECT_EQ(PictureAsks(), 0u);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(StatusOf(cs, "bad" + std::to_string(i)), CsAppStatus::PreparingAd) << rows[i].name;
    for (const auto& e : fs::directory_iterator(m_dir / "CrossSell"))
        EXPECT_EQ(e.path().filename(), "TzCrossSellConfig.xml") << "nothing but the configuration was written";
}

TEST_F(CrossSellHttp, InDeveloperModeAndForANewRemoteVersionTheConfigurationIsAskedAgain) {
    // Set before the host starts so that the first pass already runs in developer mode.
    TzKey::IsDevMode = true;
    TzCrossSell* cs = StartAndSettle();
    ASSERT_EQ(CrossSellConfigAsks(), 1u);
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), 2u) << "the age limit is 0 hours";
    // The log is not reset between the passes, so 2 is one request for each picture from the first
    // pass and none from the second.
    EXPECT_EQ(PictureAsks(), 2u) << "the pictures' tags are unchanged";

    TzKey::IsDevMode = false;
    cs->Init();
    Settle(cs);
    // Taken as a baseline because the pass after Init may itself ask for the configuration,
    // depending on the age of the file.
    const size_t before = CrossSellConfigAsks();
    cs->TzCrossSell_OnRemoteConfigRefreshed(false);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), before) << "the same version changes nothing";
    // The file is made old first, so that the pass started by the refresh finds a configuration
    // due to be asked again.
    AgeConfig(std::chrono::hours(5));
    cs->TzCrossSell_OnRemoteConfigRefreshed(true);
    Settle(cs);
    EXPECT_EQ(CrossSellConfigAsks(), before + 1);
}

TEST_F(CrossSellHttp, ALandscapeProductReadsOnlyTheLandscapePictures) {
    // Set before StartAndSettle, whose first pass already picks the pictures by orientation.
    TzKey::IsPortrait = false;
    TzCrossSell* cs = StartAndSettle();
    ASSERT_TRUE(cs->crossableCsApps);
    EXPECT_EQ(PictureAsks(), 0u) << "the served apps have portrait pictures only";
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::PreparingAd);
}

// A picture that cannot be written (as on a full disk) stops the pass, and
// the passes after it wait, an hour and then twice as long, instead of
// downloading every picture again at every start.
TEST_F(CrossSellHttp, APictureThatCannotBeWrittenMakesTheDownloadsWait) {
    // Whole seconds, so that the advances below add up exactly: with the clock pinned, 3599 s is
    // still short of the hour and 1 s more reaches it, however long the test really takes.
    const auto t0 = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    eng::UtcClock::Pin(t0);
    // The destructor runs on every way out, a failed ASSERT included; a clock left pinned would
    // carry over into the tests that follow.
    struct Release {
        ~Release() { eng::UtcClock::Release(); }
    } release;
    // A directory under the picture's own name makes the write fail while the download itself
    // succeeds.
    fs::create_directories(m_dir / "CrossSell" / "drevik_portrait.png"); // in the way of the file
    TzCrossSell* cs = StartAndSettle();
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u);
    EXPECT_EQ(server.Requests("/crosssell/orbelle_portrait.png").size(), 0u) << "the pass stops at the failure";
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::PreparingAd);

    // Each wait is added to the ones before, so the passes run 0, 3599, 3600, 7200 and 10800 s
    // after the first failure. The try at 3600 fails and sets a wait of 7200 s, which is why the
    // pass at 7200 sends nothing and the one at 10800 tries again. A try makes one request, since
    // the pass ends at drevik.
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
        server.Reset();
        cs->_OnApplicationPause(false);
        Settle(cs);
        EXPECT_EQ(PictureAsks(), p.pictureAsks) << "after " << p.after.count() << " s more";
    }

    // Room again: the next try writes both, and the waits start over.
    fs::remove(m_dir / "CrossSell" / "drevik_portrait.png");
    // The waits so far were one and two hours; doubled again, the third is four, which this
    // advance reaches exactly.
    eng::UtcClock::Advance(std::chrono::hours(4));
    cs->_OnApplicationPause(false);
    Settle(cs);
    EXPECT_EQ(StatusOf(cs, "drevik"), CsAppStatus::ReadyToServe);
    EXPECT_EQ(StatusOf(cs, "orbelle"), CsAppStatus::ReadyToServe);
    // With the stored retry time gone, later passes no longer wait.
    EXPECT_FALSE(m_prefs->HasKey("TzCrossSell.pictureRetryAt"));
}
