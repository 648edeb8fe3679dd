/*
 * Drives the debug panel from the finger gesture that reveals it to the record that remembers who
 * may open it. Injected touches and simulated time lead first to a small knob, then on a second
 * hold to a password keyboard, or straight to the panel when permission is already stored. Panel
 * tests skip the gesture and build or open the panel directly, then press rows by section title
 * and label. The record tests depend on order, because preferences have to be in place before the
 * record is first read through Db(). TzKey flags are static state, so a test that changes them
 * affects whatever runs later until they are reset.
 */
#include "Technologies/TzBackdoor/TzBackdoor.h"

#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BackdoorFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Input;
using eng::TouchPhase;

class TzBackdoorTest : public testsupport::BackdoorFixture {
protected:
    // The host starts only after the base fixture is ready, and b is fetched last because it
    // belongs to the running host. A test that needs stored data before the host starts has to
    // repeat these steps itself.
    void SetUp() override {
        BackdoorFixture::SetUp();
        StartHost();
        b = TechMgr::Backdoor();
    }
    // Fetched again on each SetUp; a pointer kept from before a TearDown must not be used.
    TzBackdoor* b = nullptr;
};

// ---- Gesture ---------------------------------------------------------------------

// One step of a scripted hold: fingers going down or up, then time passing.
struct Act {
    enum Kind { Down, Up, Cancel, Wait } kind;
    int finger = 0;
    float x = 0;       ///< width fraction, for Down
    float seconds = 0; ///< for Wait
};
// These helpers fill Act by position, so the order kind, finger, x, seconds matters. Wait passes
// two zeros to reach seconds: Wait(3.1f) becomes {Wait, 0, 0, 3.1}.
Act Down(int f, float x) { return {Act::Down, f, x}; }
Act Up(int f) { return {Act::Up, f}; }
Act Cancel(int f) { return {Act::Cancel, f}; }
Act Wait(float s) { return {Act::Wait, 0, 0, s}; }

// The expected values describe the state after the last act, not along the way. A row that shows
// the knob and then asks for the password therefore expects both flags to be true.
struct GestureRow {
    const char* name;
    std::vector<Act> acts;
    bool knobShown;
    bool keyboardOpen;
    float timer;
};

// Each row replays a hold and checks where it ends. A finger at 0.8 of the width counts and one at
// 0.75 does not. Lifting a finger loses the time gathered so far: 2.1 s, a lift and another 2.1 s
// make 4.2 s of holding, yet no knob appears. A cancelled extra finger loses nothing, so 1.1 s
// plus 2.1 s passes the 3 s mark.
TEST_F(TzBackdoorTest, GestureTable) {
    const std::vector<GestureRow> rows = {
        {"two fingers at 80% for 3 s show the knob", {Down(0, 0.8f), Down(1, 0.8f), Wait(3.1f)}, true, false, 2},
        {"one finger at 75% resets", {Down(0, 0.8f), Down(1, 0.75f), Wait(4)}, false, false, 0},
        {"one finger alone does nothing", {Down(0, 0.9f), Wait(4)}, false, false, 0},
        {"2 s then a lift show nothing and reset", {Down(0, 0.8f), Down(1, 0.8f), Wait(2.1f), Up(1), Wait(0.2f)},
         false, false, 0},
        {"after a lift the count starts again from 0",
         {Down(0, 0.8f), Down(1, 0.8f), Wait(2.1f), Up(1), Wait(0.1f), Down(1, 0.9f), Wait(2.1f)}, false, false, 2},
        {"a cancelled touch neither stops nor resets",
         {Down(0, 0.8f), Down(1, 0.8f), Down(2, 0.8f), Wait(1.1f), Cancel(2), Wait(2.1f)}, true, false, 2},
        {"fingers landing in one frame start one timer", {Down(0, 0.85f), Down(1, 0.9f), Wait(2.1f)}, false, false, 2},
        {"a second hold asks for the password",
         {Down(0, 0.8f), Down(1, 0.8f), Wait(3.1f), Up(0), Up(1), Wait(0.1f), Down(0, 0.8f), Down(1, 0.8f), Wait(3.1f)},
         true, true, 2},
    };
    for (const GestureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already called SetUp once, so each row tears that down before building
        // a fresh host. The last row's SetUp is left for the framework's own TearDown, which keeps
        // the calls paired. Without this, a knob shown by one row would still be there for the
        // next.
        TearDown();
        SetUp();
        b->EnableKnob();
        Frame();
        for (const Act& a : row.acts) {
            if (a.kind == Act::Wait) {
                Seconds(a.seconds);
                continue;
            }
            // Every touch act takes a frame of its own, so two Down acts in a row land one frame
            // apart. A lift takes its position from the touch at index 0 whichever finger it
            // names, so a row must put a finger down before it lifts one.
            Frame([&] {
                if (a.kind == Act::Down) Input::InjectTouch(a.finger, TouchPhase::Began, At(a.x));
                if (a.kind == Act::Up) Input::InjectTouch(a.finger, TouchPhase::Ended, Input::GetTouch(0).position);
                if (a.kind == Act::Cancel) Input::InjectTouch(a.finger, TouchPhase::Canceled, At(0.8f));
            });
        }
        EXPECT_EQ(b->IsKnobShown(), row.knobShown);
        auto kb = eng::NativeKeyboard::Current();
        EXPECT_EQ(kb != nullptr, row.keyboardOpen);
        // Checked only in rows that open the keyboard. The password field must hide its text,
        // leave it uncorrected and start empty.
        if (kb) {
            EXPECT_TRUE(kb->Def().secure);
            EXPECT_FALSE(kb->Def().autocorrection);
            EXPECT_TRUE(kb->text().empty());
        }
        // The timer is expected in whole seconds. It reads 2 after a 2.1 s hold and also after a
        // 3.1 s hold that showed the knob, so it cannot replace the knob check above.
        EXPECT_EQ(b->knobPointTimer, row.timer);
    }
}

// Both touches begin inside one Frame callback, which is what makes them simultaneous. If each
// finger started a count of its own, the first to finish would show the knob and the other could
// pass for a second hold, so the test also checks that no keyboard opened and no panel was built.
TEST_F(TzBackdoorTest, FingersInTheSameFrameCountOnceSoTheFirstHoldOnlyShowsTheKnob) {
    b->EnableKnob();
    Frame([] {
        Input::InjectTouch(0, TouchPhase::Began, At(0.8f));
        Input::InjectTouch(1, TouchPhase::Began, At(0.9f));
    });
    Seconds(3.1f);
    EXPECT_TRUE(b->IsKnobShown());
    EXPECT_EQ(eng::NativeKeyboard::Current(), nullptr);
    EXPECT_FALSE(b->IsBuilt());
}

// Nothing calls EnableKnob here: the hook's answer alone starts and stops the watcher, within one
// frame of changing.
TEST_F(TzBackdoorTest, TheWatcherFollowsTheCollectionHookAndStopsWithIt) {
    bool open = false;
    TzBackdoor::IsCollectionOpen = [&] { return open; };
    Frame();
    EXPECT_FALSE(b->IsKnobWatching());
    open = true;
    Frame();
    EXPECT_TRUE(b->IsKnobWatching());
    Frame([] {
        Input::InjectTouch(0, TouchPhase::Began, At(0.8f));
        Input::InjectTouch(1, TouchPhase::Began, At(0.8f));
    });
    Seconds(3.1f);
    EXPECT_TRUE(b->IsKnobShown());
    // The fingers are still down at this point. Closing the collection must both end the watch and
    // hide a knob that is already showing.
    open = false;
    Frame();
    EXPECT_FALSE(b->IsKnobWatching());
    EXPECT_FALSE(b->IsKnobShown());
}

TEST_F(TzBackdoorTest, AStoredPermissionOpensThePanelOnTheSecondHold) {
    b->Db().backdoorAllowed = true;
    b->EnableKnob();
    // Both fingers are lifted at the end so that the next call counts as a new hold instead of a
    // longer first one.
    auto hold = [&] {
        Frame([] {
            Input::InjectTouch(0, TouchPhase::Began, At(0.8f));
            Input::InjectTouch(1, TouchPhase::Began, At(0.8f));
        });
        Seconds(3.1f);
        Frame([] {
            Input::InjectTouch(0, TouchPhase::Ended, At(0.8f));
            Input::InjectTouch(1, TouchPhase::Ended, At(0.8f));
        });
        Frame();
    };
    // Stored permission replaces the password, not the first step: one hold still shows no panel.
    hold();
    EXPECT_FALSE(b->IsPanelShown());
    hold();
    EXPECT_TRUE(b->IsPanelShown());
    EXPECT_EQ(eng::NativeKeyboard::Current(), nullptr);
    EXPECT_TRUE(TechMgr::Stats()->db()->hasOpenedBackdoor);
}

// In developer mode 1.1 s is enough and the panel opens on the first hold. The permission lives in
// the session only, so the record stays false.
TEST_F(TzBackdoorTest, ADeveloperBuildOpensAfterOneSecondForThisRunOnly) {
    TzKey::IsDevMode = true;
    b->EnableKnob();
    Frame([] {
        Input::InjectTouch(0, TouchPhase::Began, At(0.8f));
        Input::InjectTouch(1, TouchPhase::Began, At(0.8f));
    });
    Seconds(1.1f);
    EXPECT_TRUE(b->IsPanelShown());
    EXPECT_TRUE(b->SessionAllowed());
    EXPECT_FALSE(b->Db().backdoorAllowed);
    // Gives a pending save time to reach the disk, so that a wrongly stored permission would be
    // found.
    Frames(3);
    EXPECT_EQ(OnDisk("TzBackdoorDb").find("\"backdoorAllowed\":true"), std::string::npos);
}

// ---- Knob view ---------------------------------------------------------------------

TEST_F(TzBackdoorTest, KnobLabelAndPlacement) {
    TzBackdoorKnobScript* k = b->knobScript.Get();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Label(), TzBackdoorKnobScript::CreationLabel());
    EXPECT_NE(k->Label().find(", App v8.0\nTzEngine-v10.7.5\nAndroid Build Number: 10"), std::string::npos);
    EXPECT_EQ(k->referenceResolution, (eng::Vec2{640, 1136}));
    EXPECT_EQ(k->text->color, (eng::Color{0, 0, 0, 1}));
    EXPECT_EQ(k->knobButton->anchorMin, (eng::Vec2{1, 1}));
    EXPECT_EQ(k->text->alignment, eng::TextAnchor::MiddleRight);
    EXPECT_FALSE(k->IsViewActive());

    struct Place {
        int value;
        eng::Vec2 point;
        eng::TextAnchor align;
    };
    // Values 0 to 2 run right, centre, left with y at 1, and 3 to 5 repeat that with y at 0. The
    // text alignment follows x. The out-of-range 17 must land where 5 does.
    const std::vector<Place> places = {{0, {1, 1}, eng::TextAnchor::MiddleRight},
                                       {1, {0.5f, 1}, eng::TextAnchor::MiddleCenter},
                                       {2, {0, 1}, eng::TextAnchor::MiddleLeft},
                                       {3, {1, 0}, eng::TextAnchor::MiddleRight},
                                       {4, {0.5f, 0}, eng::TextAnchor::MiddleCenter},
                                       {5, {0, 0}, eng::TextAnchor::MiddleLeft},
                                       {17, {0, 0}, eng::TextAnchor::MiddleLeft}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.value);
        k->SetViewPanelPosition(static_cast<BackdoorKnobPosition>(p.value));
        EXPECT_EQ(k->knobButton->pivot, p.point);
        EXPECT_EQ(k->knobButton->anchorMin, p.point);
        EXPECT_EQ(k->knobButton->anchorMax, p.point);
        EXPECT_EQ(k->text->alignment, p.align);
    }
}

// The second showing comes at 5 s and the check at 10.1 s. If showing again restarted the
// countdown, only 5.1 s would have passed and the label would still be visible. Only the label
// goes; the view stays active.
TEST_F(TzBackdoorTest, TheKnobLabelShowsTenSecondsFromTheFirstShowing) {
    TzBackdoorKnobScript* k = b->knobScript.Get();
    k->SetViewActive(true);
    Seconds(5);
    k->SetViewActive(true);
    EXPECT_TRUE(k->IsLabelVisible());
    Seconds(5.1f);
    EXPECT_FALSE(k->IsLabelVisible());
    EXPECT_TRUE(k->IsViewActive());
}

// There is no fixture here, so the test resets the TzKey flags before it starts and again when it
// ends, to keep developer mode and landscape out of other tests.
TEST(TzBackdoorKnobScript, DeveloperAndLandscapeBuilds) {
    TzKey::ResetToDefaults();
    TzKey::IsDevMode = true;
    EXPECT_TRUE(TzBackdoorKnobScript::CreationLabel().starts_with("[IN DEV] :"));
    EXPECT_NE(TzBackdoorKnobScript::RemoteConfigLabel("live", 7).find(",\nTzEngine-v10.7.5, Config live-v7\n"),
              std::string::npos);
    TzKey::IsPortrait = false;
    EXPECT_EQ(TzBackdoorKnobScript::ReferenceResolution(), (eng::Vec2{1136, 640}));
    TzKey::ResetToDefaults();
}

// ---- Panel -------------------------------------------------------------------------

TEST_F(TzBackdoorTest, SectionsAreBuiltOnceAndStartCollapsed) {
    // Counts how often the authorized delegate fires. Hiding and reopening must reuse the built
    // rows, so the count stays at 1 and the number of rows does not change.
    int builds = 0;
    b->onBackdoorAuthorizedDelegate.Add(this, [&] { ++builds; });
    b->_OpenBackdoorWithoutAuthenication();
    Frame();
    size_t rows = b->prefabCtrl->Rows().size();
    b->prefabCtrl->Hide();
    b->_OpenBackdoorWithoutAuthenication();
    Frame();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(b->prefabCtrl->Rows().size(), rows);
    EXPECT_TRUE(b->IsPanelShown());

    const auto& all = b->prefabCtrl->Rows();
    // Closing rows: an empty title and ten spacers in its section.
    ASSERT_GE(all.size(), 11u);
    // With n rows the closing title is at n - 11 and its ten spacers fill n - 10 to n - 1. The
    // size check comes first because the subtraction is unsigned and would wrap on a shorter list.
    EXPECT_EQ(all[all.size() - 11].label, "");
    EXPECT_EQ(all[all.size() - 11].kind, TzBackdoorPanelScript::Row::Kind::Title);
    // The spacer before the first title stays visible; every row in a section starts hidden.
    EXPECT_EQ(all[0].kind, TzBackdoorPanelScript::Row::Kind::Spacing);
    EXPECT_TRUE(all[0].object->activeSelf());
    // The kind is tested before title because a title row carries a title script too. Rows that
    // belong to no section, such as the first spacer, have a null title and match neither branch.
    for (const auto& r : all) {
        if (r.kind == TzBackdoorPanelScript::Row::Kind::Title) {
            EXPECT_TRUE(r.object->activeSelf()) << r.label;
        } else if (r.title) {
            EXPECT_FALSE(r.object->activeSelf()) << r.label;
        }
    }
    EXPECT_EQ(b->Status(), "Open [ http://" + eng::Device::LanAddress() + ":8888 ] in Macbook");
}

TEST_F(TzBackdoorTest, ATitleClickFlipsItsSectionAndTheListMakesRoom) {
    b->BuildPanel();
    const auto& all = b->prefabCtrl->Rows();
    auto firstTitle = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.label == "[ TzBackdoor ]"; });
    ASSERT_NE(firstTitle, all.end());
    TzBackdoorTitleScript* title = firstTitle->title.Get();
    // Kept so that the second click can be checked to restore the exact height, with no drift from
    // opening and closing.
    float before = b->prefabCtrl->contentPanel->sizeDelta.y;
    title->OnTitleClick();
    for (auto& h : title->m_objs) EXPECT_TRUE(h->activeSelf());
    EXPECT_GT(b->prefabCtrl->contentPanel->sizeDelta.y, before);
    title->OnTitleClick();
    for (auto& h : title->m_objs) EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(b->prefabCtrl->contentPanel->sizeDelta.y, before);

    // The closing empty title has only spacers; an empty section does nothing.
    TzBackdoorTitleScript empty;
    empty.OnTitleClick();
    EXPECT_TRUE(empty.m_objs.empty());
}

// "second" is set at 3 s. At 6 s the first message's four seconds are over, but its clearing must
// not wipe the newer text; at 7.1 s, 4.1 s after "second", the status is empty. A status set
// before the panel is built is dropped, not kept for later.
TEST_F(TzBackdoorTest, StatusNeedsThePanelAndClearsFourSecondsAfterTheLast) {
    b->SetStatus("early");
    EXPECT_EQ(b->Status(), "");
    b->BuildPanel();
    b->SetStatus("first");
    Seconds(3);
    b->SetStatus("second");
    Seconds(3);
    EXPECT_EQ(b->Status(), "second");
    Seconds(1.1f);
    EXPECT_EQ(b->Status(), "");
}

TEST_F(TzBackdoorTest, ARowClickSaysCommandSentBeforeItsHandlerAndAnInputGetsItsText) {
    b->BuildPanel();
    std::vector<std::string> seen;
    b->AddTitle("[ Probe ]");
    // The handler records the status it sees while running, which proves that "Command Sent" is
    // set before the call and not after it.
    b->AddButton("Look", [&] { seen.push_back("button saw: " + b->Status()); });
    b->AddInputField("type here", "start", [&](const std::string& s) { seen.push_back("typed " + s); });
    EXPECT_TRUE(b->Press("[ Probe ]", "Look"));
    EXPECT_TRUE(b->Press("[ Probe ]", "type here", "abc"));
    // A known label under the wrong title finds nothing: Press returns false and no handler runs,
    // so seen keeps two entries.
    EXPECT_FALSE(b->Press("[ Elsewhere ]", "Look"));
    EXPECT_EQ(seen, (std::vector<std::string>{"button saw: Command Sent", "typed abc"}));
    EXPECT_EQ(b->Status(), "Command Sent");

    // Read before the next row is added, while the input field is still the last one. Its
    // placeholder also served as its label in Press.
    const auto& input = b->prefabCtrl->Rows().back();
    ASSERT_EQ(input.kind, TzBackdoorPanelScript::Row::Kind::InputField);
    EXPECT_EQ(input.object->GetComponentInChildren<eng::InputField>(true)->text, "start");
    EXPECT_EQ(input.object->FindDeep("Placeholder")->GetComponent<eng::Text>()->text, "type here");

    eng::Text* label = b->AddButtonAndGetText("Old", [] {});
    ASSERT_NE(label, nullptr);
    label->text = "New";
    // An empty title finds the row even though the last title added was "[ Probe ]".
    EXPECT_TRUE(b->Press("", "Old")); // rows keep the label they were added with
}

TEST_F(TzBackdoorTest, OwnSectionTogglesItsLogSwitch) {
    b->BuildPanel();
    EXPECT_TRUE(b->Press("[ TzBackdoor ]", "Enable/Disable Logs"));
    // The handler's own message replaces "Command Sent", since it is set later. The first press
    // gives True, so the switch starts off.
    EXPECT_EQ(b->Status(), "Backdoor Log Enabled = True");
}

// ---- Record ------------------------------------------------------------------------

TEST_F(TzBackdoorTest, ALegacyPreferenceUpgradesTheRecordOnce) {
    // Has to be set before the first Db() call, since that read is expected to carry the old
    // preference into the record.
    m_prefs->SetInt("backdoorAllowed", 1);
    EXPECT_TRUE(b->Db().backdoorAllowed);
    EXPECT_EQ(b->Db().dbSchemaVersion, 1);
    Frames(3);
    std::string stored = OnDisk("TzBackdoorDb");
    EXPECT_NE(stored.find("\"backdoorAllowed\":true"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"dbSchemaVersion\":1"), std::string::npos) << stored;
}

// The version still becomes 1 with nothing to carry over, so the record counts as upgraded either
// way.
TEST_F(TzBackdoorTest, WithoutTheLegacyPreferenceThePermissionStaysOff) {
    EXPECT_FALSE(b->Db().backdoorAllowed);
    EXPECT_EQ(b->Db().dbSchemaVersion, 1);
}

// The upgrade target must be the program's own version, 1, whatever the record claims. In the
// first row a record at 0 stops at 1 instead of climbing towards the stored 2147483647. Newer
// records keep their version and cause a warning.
TEST_F(TzBackdoorTest, TheStoredSchemaVersionsNeitherLoopNorGoBack) {
    struct Row {
        const char* name;
        const char* stored;
        int expectedVersion;
        bool warned;
    } rows[] = {
        {"a stored program version is not this program's",
         R"({"AppDbSchemaVersion":2147483647,"dbSchemaVersion":0,"backdoorAllowed":false})", 1, false},
        {"a record newer than the program is left as it is",
         R"({"AppDbSchemaVersion":1,"dbSchemaVersion":7,"backdoorAllowed":false})", 7, true},
        {"the largest version too", R"({"AppDbSchemaVersion":2147483647,"dbSchemaVersion":2147483647})", 2147483647,
         true},
    };
    for (const Row& r : rows) {
        TearDown();
        // Calls the base SetUp instead of this class's own, because the stored record has to be
        // written before the host starts.
        BackdoorFixture::SetUp();
        m_prefs->SetString("TzBackdoorDb", r.stored);
        StartHost();
        b = TechMgr::Backdoor();
        // Created before the first Db() call so that a warning logged while the record is read is
        // captured.
        eng::LogCapture log;
        EXPECT_EQ(b->Db().dbSchemaVersion, r.expectedVersion) << r.name;
        EXPECT_EQ(b->Db().AppDbSchemaVersion, 1) << r.name;
        EXPECT_EQ(log.Contains("newer than this program's 1"), r.warned) << r.name;
    }
}

// The whole body must be the word, ignoring case and surrounding whitespace, and the status must
// be 2xx. A plain substring search would wrongly grant "unsuccessful" and "success: no", and the
// word alone is not enough with status 500 or 301.
TEST(TzBackdoorGrant, OnlyA2xxSuccessTokenGrants) {
    struct Row {
        int status;
        const char* body;
        bool granted;
    };
    const std::vector<Row> rows = {{200, "success", true},       {200, " SUCCESS\n", true},
                                   {200, "unsuccessful", false}, {200, "success: no", false},
                                   {500, "success", false},      {301, "success", false},
                                   {200, "password failed", false}, {204, "", false}};
    for (const Row& r : rows) EXPECT_EQ(TzBackdoor::IsGranted(r.status, r.body), r.granted) << r.status << " " << r.body;
}

} // namespace
