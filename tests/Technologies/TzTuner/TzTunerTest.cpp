// The spreadsheet tuner: the packaged sets, the choice kept in the telemetry
// record, switching, the fallbacks, and the reload of one cell from the
// spreadsheet web API of the dev server over real HTTP on the loopback.
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzTuner/TzTuner.h"
#include "devserver/DevSheets.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
#include "support/TechOnDevServer.h"

namespace {

// Runs the tuner against the dev server. Telemetry() and Selected() go through TechMgr on each
// call instead of keeping a pointer, so they still hold after a test has torn the fixture down and
// set it up again.
class TzTunerTest : public testsupport::TechOnDevServer {
protected:
    void SetUp() override {
        TechOnDevServer::SetUp();
        // The switch, the sheet's id and the key are read as the host starts, so they have to be
        // set before Start(). A test that wants others changes them between the two.
        eng::Settings::Current().Set("tech.enable.TzTuner", true);
        eng::Settings::Current().Set("keys.spreadsheetId", kId);
        eng::Settings::Current().Set("keys.spreadsheetApiKey", kKey);
    }
    /// Starts with `order` stored in the telemetry record (none: nothing stored).
    TzTuner* Start(std::optional<int> order = std::nullopt) {
        // Written to the preferences before StartHost(), because the tuner picks its set during
        // the start. Without a stored order the start takes the path of a first run and draws one.
        if (order) m_prefs->SetString("AnalyticsAutoDB", "{\"tunerSelectedSetOrder\": " + std::to_string(*order) + "}");
        StartHost();
        Settle();
        return TechMgr::Tuner();
    }
    static std::shared_ptr<AnalyticsAutoDB> Telemetry() {
        return TechMgr::Datastore()->GetModel<AnalyticsAutoDB>();
    }
    // "none" stands for a null set, so tests can compare names without looking at the pointer
    // first.
    static std::string Selected() {
        ABSet* s = TechMgr::Tuner()->selectedABSet();
        return s ? s->name : "none";
    }
    // Tells whether the loaded delegate was called, which is not the same as whether the record
    // changed: a sheet that lacks the stored order replaces the record and still gives false here.
    bool Reload() {
        bool loaded = false;
        TzTuner* t = TechMgr::Tuner();
        t->OnTunerLoadedDelegate = [&] { loaded = true; };
        t->GetSheetValue();
        // Waits for the routine to end and not for the delegate, since a reload that fails ends
        // without calling it.
        FramesUntil([&] { return !t->IsRoutineRunning("GetTunerJsonFromSpreadsheet"); });
        // The delegate holds a reference to the local `loaded`, so it must be taken off before
        // this method returns.
        t->OnTunerLoadedDelegate = nullptr;
        return loaded;
    }

    // 44 characters, and 39 in kKey: the lengths that a later test expects of the tuner's own id
    // and key when no settings give them.
    static constexpr const char* kId = "sheetIdForTests0sheetIdForTests0sheetIdFor44";
    static constexpr const char* kKey = "sheetKeyForTests0sheetKeyForTests0sheet";
};

TEST_F(TzTunerTest, AFirstRunDrawsASetAndKeepsIt) {
    // A fixed seed makes the draw repeat from run to run. The checks below hold for whichever of
    // the three sets comes up.
    eng::Random::Seed(7);
    TzTuner* t = Start();
    ASSERT_TRUE(t->IsInit());
    ASSERT_EQ(t->TunerDB.ABSet.size(), 3u);
    EXPECT_EQ(t->TunerDB.tunerName, "Tamblo Tuner");
    ASSERT_NE(t->selectedABSet(), nullptr);
    int order = t->tunerSelectedSetOrder;
    EXPECT_GE(order, 0);
    EXPECT_LT(order, 3);
    // The draw goes into the telemetry record during the start itself, so the next start finds an
    // order to use.
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, order);
    EXPECT_EQ(Telemetry()->tunerSelectedDifficultyLevel, t->TunerDB.ABSet[order].difficultyLevel);
    EXPECT_EQ(TzTuner::globalParam().value2, t->TunerDB.ABSet[order].GlobalParameters.value2);
    // Called with a value, globalParam() writes into the selected set inside TunerDB, as the next
    // check shows, and not into a copy.
    TzTuner::globalParam({.value1 = 5, .value2 = 6});
    EXPECT_EQ(t->TunerDB.ABSet[order].GlobalParameters.value1, 5);
}

// A stored order past the list (a longer list of an older build) is logged
// and changes nothing: no set, and the stored order stays for the list it
// was drawn from.
TEST_F(TzTunerTest, AStoredOrderIsUsedAndOneOutOfRangeChangesNothing) {
    // The packaged list has three sets, orders 0 to 2, so 3 is the first order out of range.
    struct Row {
        int stored;
        const char* selected;
        bool warned;
    } rows[] = {{2, "Set C", false}, {0, "Set A", false}, {3, "none", true}, {5, "none", true}};
    for (const Row& r : rows) {
        // GoogleTest calls SetUp() before the test and TearDown() after it. Calling them here in
        // the opposite order keeps the pairs matched and gives each row a fresh start.
        TearDown();
        SetUp();
        eng::LogCapture log;
        TzTuner* t = Start(r.stored);
        EXPECT_EQ(Selected(), r.selected) << r.stored;
        EXPECT_EQ(log.Contains("SelectSet : Out of range."), r.warned) << r.stored;
        EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, r.stored) << r.stored;
        // Only the order was stored, so the level is filled in when a set is selected and stays
        // empty when none is.
        EXPECT_EQ(Telemetry()->tunerSelectedDifficultyLevel, r.warned ? "" : t->selectedABSet()->difficultyLevel)
            << r.stored;
        // The field keeps an order that names no set, so it must not be used as an index without
        // checking selectedABSet() or the size of the list.
        EXPECT_EQ(t->tunerSelectedSetOrder, r.stored) << r.stored;
        if (r.warned) {
            EXPECT_EQ(TzTuner::globalParam().value1, 0) << "no set, no values";
        }
    }
    // A set chosen later is kept as usual.
    TechMgr::Tuner()->SwitchSet(true);
    // The last row left order 5 and no set; a step forward from there lands on order 0.
    EXPECT_EQ(Selected(), "Set A");
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, 0);
}

TEST_F(TzTunerTest, WithoutSettingsThePlaceholderIdAndKeyHaveTheRealOnesLengths) {
    eng::Settings fresh;
    fresh.Set("tech.enable.TzTuner", true);
    fresh.Set("server.sdkBase", server.BaseUrl());
    // Replaces the settings as a whole, so the id and key that SetUp() put in are gone.
    eng::Settings::Current() = fresh;
    TzTuner* t = Start();
    ASSERT_TRUE(t->IsInit());
    EXPECT_EQ(t->spreadsheetId.size(), 44u);
    EXPECT_EQ(t->apiKey.size(), 39u);
}

// The start is at 2, the last order. Forward goes to 0, back goes to 2 again and back once more to
// 1. The delegate is set after the start, so it counts the three switches alone.
TEST_F(TzTunerTest, SwitchingWrapsAroundAndIsKept) {
    TzTuner* t = Start(2);
    int switched = 0;
    t->OnSetSwitchDelegate = [&] { ++switched; };
    t->SwitchSet(true);
    EXPECT_EQ(Selected(), "Set A");
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, 0);
    EXPECT_EQ(Telemetry()->tunerSelectedDifficultyLevel, "easy");
    t->SwitchSet(false);
    EXPECT_EQ(Selected(), "Set C");
    t->SwitchSet(false);
    EXPECT_EQ(Selected(), "Set B");
    EXPECT_EQ(t->tunerSelectedSetOrder, 1);
    EXPECT_EQ(switched, 3);
}

// With telemetry off the record is neither read nor written: the stored 2 is passed over for Set
// A, the switch to Set B happens in memory, and the record still says 2.
TEST_F(TzTunerTest, WithTelemetryOffTheRecordIsLeftAlone) {
    TzKey::EnableTzAnalytics = false;
    TzTuner* t = Start(2);
    EXPECT_EQ(Selected(), "Set A");
    t->SwitchSet(true);
    EXPECT_EQ(Selected(), "Set B");
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, 2);
}

TEST_F(TzTunerTest, WithNoSetsNoneIsSelectedAndNothingBreaks) {
    TzTuner* t = Start(1);
    // Emptied after the start, when Set B was already selected, so the stored order 1 no longer
    // names anything.
    t->TunerDB.ABSet.clear();
    eng::LogCapture log;
    for (int order : {-1, 0, 4}) t->SelectSet(order);
    // A step in either direction has no order to wrap to when the count is 0, and must leave the
    // selection null.
    t->SwitchSet(true);
    t->SwitchSet(false);
    EXPECT_EQ(t->selectedABSet(), nullptr);
    EXPECT_TRUE(log.Contains("SelectSet : Out of range."));
    // Without a set the stage parameters are an empty list, so a caller must check the size before
    // it takes an element.
    EXPECT_EQ(TzTuner::stageParam().size(), 0u);
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, 1);
}

TEST_F(TzTunerTest, TheSheetCellReplacesTheRecordAndKeepsTheStoredOrder) {
    TzTuner* t = Start(1);
    eng::LogCapture log;
    // With the web log on too: its line names the request without the sheet's id.
    eng::Log::SetChannel("Web", true);
    bool reloaded = Reload();
    eng::Log::SetChannel("Web", false);
    ASSERT_TRUE(reloaded);
    bool webLine = false;
    for (const std::string& line : log.Lines()) webLine |= line.find("spreadsheet values/B6") != std::string::npos;
    EXPECT_TRUE(webLine);
    auto seen = server.Requests(std::string("/v4/spreadsheets/") + kId + "/values/B6");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, (devserver::Pairs{{"key", kKey}}));
    // The clean-up takes every space out of the cell's text.
    EXPECT_EQ(t->TunerDB.tunerName, "SheetTuner");
    ASSERT_EQ(t->TunerDB.ABSet.size(), 2u);
    // The stored order 1 is applied to the new list, so its second set is selected, and the level
    // in the record follows it.
    EXPECT_EQ(Selected(), "SheetHard");
    EXPECT_EQ(t->spreadsheet.range, "Sheet1!B6");
    EXPECT_EQ(t->spreadsheet.majorDimension, "ROWS");
    EXPECT_EQ(Telemetry()->tunerSelectedDifficultyLevel, "hard");
    EXPECT_EQ(TzTuner::stageParam()[0].value3, 6);
    // The capture also holds the lines of the web channel, which was on during the reload, so
    // neither the id nor the key may show in the line for the request.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(kId), std::string::npos) << line;
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
}

TEST_F(TzTunerTest, AReloadThatFailsLeavesTheRecordAndOneOutOfTheNewListSelectsNothing) {
    TzTuner* t = Start(2);
    struct Row {
        const char* what;
        devserver::DevReply reply;
        const char* logged;
    } rows[] = {
        {"refused key", {.status = 403, .body = "{}"}, "the request failed (HTTP 403)"},
        {"not JSON", {.body = "<html>"}, "the cell does not read"},
        {"a cell that is not a record", {.body = R"({"range":"B6","values":[["hello"]]})"}, "the cell does not read"},
    };
    // The rows share one start. This works because a failed reload leaves the tuner at Set C,
    // which is where the next row begins.
    for (const Row& r : rows) {
        eng::LogCapture log;
        // A scripted reply serves one request: the reload after the loop gets the dev server's own
        // sheet again without a reset.
        server.Script(std::string("/v4/spreadsheets/") + kId + "/values/B6", r.reply);
        EXPECT_FALSE(Reload()) << r.what;
        EXPECT_TRUE(log.Contains(r.logged)) << r.what;
        EXPECT_EQ(t->TunerDB.tunerName, "Tamblo Tuner") << r.what;
        EXPECT_EQ(Selected(), "Set C") << r.what;
    }
    // Two sets in the sheet, order 2 stored: the record is replaced, but the
    // stored order names no set of it, so the reload ends there with an error.
    eng::LogCapture log;
    EXPECT_FALSE(Reload());
    EXPECT_EQ(t->TunerDB.tunerName, "SheetTuner");
    EXPECT_EQ(Selected(), "none");
    EXPECT_TRUE(log.Contains("set 2 is not in the new list of 2"));
    EXPECT_EQ(Telemetry()->tunerSelectedSetOrder, 2);
    EXPECT_EQ(Telemetry()->tunerSelectedDifficultyLevel, "hard") << "still Set C's";
    EXPECT_EQ(t->tunerSelectedSetOrder, 2);
}

TEST_F(TzTunerTest, TheDebugSectionShowsTheSetAndStepsThroughThem) {
    Start(0);
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    TzTuner* t = TechMgr::Tuner();
    ASSERT_NE(t->nowSetText.Get(), nullptr);
    EXPECT_EQ(t->nowSetText.Get()->text, "Now Set: Set A, Lv: easy");
    EXPECT_TRUE(b->Press("[ TzTuner ]", "Prev Set"));
    // A step back from order 0 wraps round to the last set.
    EXPECT_EQ(t->nowSetText.Get()->text, "Now Set: Set C, Lv: hard");
    EXPECT_TRUE(b->Press("[ TzTuner ]", "Get Sheet Value"));
    // The press gives no sign of when the reload ends, so the wait is for the sheet's name to
    // appear in the record.
    ASSERT_TRUE(FramesUntil([&] { return t->TunerDB.tunerName == "SheetTuner"; }));
    EXPECT_EQ(t->nowSetText.Get()->text, "Now Set: Set C, Lv: hard") << "the label is not refreshed by a reload";
}

TEST_F(TzTunerTest, SwitchedOffOrWithoutItsResourceItDoesNotStart) {
    eng::Settings::Current().Set("tech.enable.TzTuner", false);
    Start();
    EXPECT_FALSE(TechMgr::Tuner()->IsInit());
    TechMgr::Backdoor()->BuildPanel();
    // The section must be absent from the panel altogether, not merely empty.
    for (const std::string& title : TechMgr::Backdoor()->Titles()) EXPECT_NE(title, "[ TzTuner ]");

    TearDown();
    SetUp();
    eng::test::TempDir empty;
    // The assets root is static, so it is saved here and put back right after the start, ahead of
    // the checks. Otherwise later tests would look for their resources in the empty folder.
    std::string root = eng::SceneLoader::AssetsRoot();
    eng::SceneLoader::SetAssetsRoot(empty.Path().string());
    eng::LogCapture log;
    Start();
    eng::SceneLoader::SetAssetsRoot(root);
    EXPECT_FALSE(TechMgr::Tuner()->IsInit());
    // The exception is caught and logged within the start-up, so Start() returns as usual and the
    // tuner is simply not initialised.
    EXPECT_TRUE(log.Contains("Exception caught(TzTuner): TunerDB: resource \"TunerDB\" not found"));
}

} // namespace
