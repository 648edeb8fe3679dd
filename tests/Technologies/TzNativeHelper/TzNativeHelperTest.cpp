#include "Technologies/TzNativeHelper/TzNativeHelper.h"

#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/NativeDialog.h"
#include "platform/storage/Files.h"
#include "support/BackdoorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class TzNativeHelperTest : public testsupport::BackdoorFixture {
protected:
    void SetUp() override {
        BackdoorFixture::SetUp();
        StartHost();
        n = TechMgr::NativeHelper();
        // The survey writes its result through this pointer, so the tests can read the score
        // without a real record.
        TzNativeHelper::ViralSurveyScore = [this] { return &score; };
    }
    // A reply as the native side sends it.
    static void Reply(const char* method, const std::string& text) {
        // The message is addressed by object name and method name, as text; the expectation fails
        // if nothing receives it.
        EXPECT_TRUE(eng::NativeBridge::SendMessage("~TzNativeHelper", method, text));
    }
    std::vector<eng::NativeDialog*> Dialogs() const { return eng::NativeDialog::OpenDialogs(*m_world); }

    TzNativeHelper* n = nullptr;
    // -1 means no answer yet; valid scores run from 1 to 5.
    int score = -1;
};

TEST_F(TzNativeHelperTest, AlertRepliesRunTheirCallbackAtTheEndOfTheFrameOnce) {
    std::vector<std::string> calls;
    eng::LogCapture log;
    n->ShowAlert("A", "first", "No", "Yes", [&](int b) { calls.push_back("first " + std::to_string(b)); });
    n->ShowAlert("B", "second", "OK", nullptr);
    EXPECT_TRUE(log.Contains("ShowAlert alertIdx 1"));
    EXPECT_TRUE(log.Contains("ShowAlert alertIdx 2"));
    ASSERT_EQ(n->Alerts.size(), 2u);
    // Alert numbers start at 1 while the vector starts at 0, so the second alert has number 2 at
    // index 1.
    EXPECT_EQ(n->Alerts[1].AlertIdx, 2);

    // The pair is the button, then the alert number: button 0 of alert 1, which is "No" on the
    // first alert.
    Reply("OnAlertDismissed", "{0,1}");
    EXPECT_TRUE(calls.empty()); // not before the end of the frame
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0"}));
    EXPECT_EQ(n->Alerts[0].ButtonIndex, 0);

    // A repeated reply, one for an alert without a callback, one never issued, and junk.
    Reply("OnAlertDismissed", "{1,1}");
    Reply("OnAlertDismissed", "{1,2}");
    Reply("OnAlertDismissed", "{1,9}");
    Reply("OnAlertDismissed", "{1}");
    Reply("OnAlertDismissed", "{x,y}");
    Frame();
    EXPECT_EQ(calls.size(), 1u);
    // The junk reply is logged as received and its conversion error is caught, so a malformed
    // message cannot break the frame.
    EXPECT_TRUE(log.Contains("OnAlertDismissed {x,y}"));
    EXPECT_TRUE(log.Contains("ConvertStringtoIntArray exception: "));
}

TEST_F(TzNativeHelperTest, TheStandInDialogAnswersAsTheNativeSideDoes) {
    std::vector<int> buttons;
    n->ShowAlert("Two", "buttons", "No", "Yes", [&](int b) { buttons.push_back(b); });
    // This overload has one button and no negative choice.
    n->ShowAlert("One", "button", "OK", [&](int b) { buttons.push_back(b); });
    auto open = Dialogs();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->Def().buttons, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(open[1]->Def().buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(open[0]->Choose(1));
    EXPECT_FALSE(open[0]->Choose(0)); // closed: a second press does nothing
    EXPECT_TRUE(open[1]->Choose(0));
    Frame();
    // The first 1 is "Yes" at position 1. The second is the lone "OK": it sits at position 0 in
    // the dialog but is reported as 1, so a callback can treat 1 as consent in both forms.
    EXPECT_EQ(buttons, (std::vector<int>{1, 1}));
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(TzNativeHelperTest, SurveyGuardAndReplies) {
    TzStats* stats = TechMgr::Stats();
    // The limit is exclusive: at 600 seconds of play nothing opens, at 601 the survey does.
    stats->db()->appTimeInSeconds = 600;
    n->ShowViralSurvey();
    EXPECT_TRUE(Dialogs().empty());
    stats->db()->appTimeInSeconds = 601;
    n->ShowViralSurvey();
    auto open = Dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Def().title, "Quick Survey : Will you recommend to your friend?");
    EXPECT_EQ(open[0]->Def().buttons.front(), "1 - Least likely");
    EXPECT_EQ(open[0]->Def().buttons.back(), "5 - Most likely");

    struct Row {
        const char* text;
        int expected;
    };
    // The reply is a row counted from 0 and the score is one more, so "4" gives 5. Rows out of
    // range, text with trailing characters and empty text leave the score untouched.
    const std::vector<Row> rows = {{"0", 1}, {"4", 5}, {"5", -1}, {"-1", -1}, {"2x", -1}, {"", -1}, {"2", 3}};
    for (const Row& r : rows) {
        // Cleared for each row, so that a rejected reply cannot pass on the score of the row
        // before.
        score = -1;
        Reply("OnViralSurveyDismissed", r.text);
        EXPECT_EQ(score, r.expected) << "reply [" << r.text << "]";
    }
    // The dialog is still open, because the replies above went straight to the helper. Its last
    // button, at index 4, gives 5 without waiting for a frame.
    open[0]->Choose(4);
    EXPECT_EQ(score, 5);
    // Once there is an answer, asking again opens nothing, although the play time is still above
    // the limit.
    n->ShowViralSurvey();
    Frame();
    EXPECT_TRUE(Dialogs().empty());

    TzNativeHelper::ViralSurveyScore = nullptr; // telemetry off: no record, no survey
    score = -1;
    n->ShowViralSurvey();
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(TzNativeHelperTest, StoreClosedCallbackRunsOncePerOpening) {
    int closed = 0;
    n->onAppStoreCloseDelegate = [&] { ++closed; };
    // Leaving and returning without having opened the store must not run the callback.
    TechMgr::NotifyApplicationPause(true);
    TechMgr::NotifyApplicationPause(false);
    EXPECT_EQ(closed, 0);

    n->OpenDeviceAppStore("", "com.vardune.drevik");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.vardune.drevik"}));
    EXPECT_TRUE(n->isAppStoreOpened);
    // Going to the store pauses the game, which is not yet a close; the return is.
    TechMgr::NotifyApplicationPause(true);
    EXPECT_EQ(closed, 0);
    TechMgr::NotifyApplicationPause(false);
    // The native message and a further resume report the same visit again. The first signal has
    // used up the opening, so the count stays at 1.
    Reply("OnAppStoreClose", "closed");
    TechMgr::NotifyApplicationPause(false);
    EXPECT_EQ(closed, 1);

    n->OpenDeviceAppStore("", "com.vardune.drevik");
    // This time the native message comes first, with empty text, and the resume is the repeat.
    // Either signal can end a visit.
    Reply("OnAppStoreClose", "");
    TechMgr::NotifyApplicationPause(false);
    EXPECT_EQ(closed, 2);
}

TEST_F(TzNativeHelperTest, PackageNamesAreCheckedBeforeTheyShapeALink) {
    struct Row {
        const char* name;
        bool ok;
    };
    // A name needs at least two parts joined by single dots, and a part may not start with a
    // digit. Characters such as '&', '=' and '/' are refused because they would change the meaning
    // of the link.
    const std::vector<Row> rows = {{"com.vardune.drevik", true}, {"a.b", true},        {"com.a_b.c9", true},
                                   {"drevik", false},            {"com..x", false},    {"com.9x", false},
                                   {"com.x&id=evil", false},     {"com.x/../y", false}, {"", false},
                                   {".com.x", false}};
    for (const Row& r : rows) EXPECT_EQ(TzNativeHelper::IsPackageName(r.name), r.ok) << r.name;

    n->OpenDeviceAppStore("", "com.x&referrer=evil");
    EXPECT_TRUE(opened.empty());
    // If the flag were set for a refused name, the next resume would report the close of a store
    // that never opened.
    EXPECT_FALSE(n->isAppStoreOpened);
}

TEST_F(TzNativeHelperTest, AppDetectionAndLaunch) {
    eng::LogCapture log;
    n->LogEnabled(true);
    // With an empty first argument the check ends before the native call, which is why the
    // DetectGame line is absent until the next call.
    EXPECT_FALSE(n->DetectApp("", "com.vardune.drevik"));
    EXPECT_TRUE(log.Contains("[ TzDeepLink ] DetectApp() :: Unable to detect game."));
    EXPECT_FALSE(log.Contains("[NativeHelper] DetectGame"));
    EXPECT_FALSE(n->DetectApp("grell2sd", "com.vardune.drevik")); // the stand-in has no other apps
    EXPECT_TRUE(log.Contains("[NativeHelper] DetectGame com.vardune.drevik"));
    // Unlike detection, opening does reach the native side with an empty first argument.
    n->OpenApp("", "com.vardune.drevik");
    EXPECT_TRUE(log.Contains("[NativeHelper] OpenGame com.vardune.drevik"));
    EXPECT_FALSE(n->ExcludeFilePathFromICloudBackup("/x"));
}

TEST_F(TzNativeHelperTest, SharingRefusesAMissingFileOrMessageAndWritesTheShare) {
    eng::LogCapture log;
    n->LogEnabled(true);
    std::string missing = (m_dir.Path() / "nope.png").string();
    EXPECT_FALSE(n->ShareCustomImage("hello", "https://x.example", missing));
    EXPECT_TRUE(log.Contains("Image file not found: " + missing + ", Share Terminated"));
    std::string image = (m_dir.Path() / "card.png").string();
    std::ofstream(image, std::ios::binary) << "PNG!";
    EXPECT_FALSE(n->ShareCustomImage(std::nullopt, "https://x.example", image));
    EXPECT_TRUE(log.Contains("No message found,  Share Terminated"));
    // A share is written some frames after the call, so time has to pass before a missing file
    // proves that both requests were refused.
    Frames(2);
    EXPECT_FALSE(eng::Files::FileExists(eng::NativeHelper::kSharedImage));

    // A missing link is allowed where a missing message is not; the shared text is then the
    // message followed by two line breaks.
    EXPECT_TRUE(n->ShareCustomImage("hello", std::nullopt, image));
    EXPECT_FALSE(eng::Files::FileExists(eng::NativeHelper::kSharedImage)); // at the end of the frame
    Frames(2);
    EXPECT_EQ(eng::Files::ReadText(eng::NativeHelper::kSharedImage).value_or(""), "PNG!");
    EXPECT_EQ(eng::Files::ReadText(eng::NativeHelper::kSharedText).value_or(""), "hello\n\n");
}

TEST_F(TzNativeHelperTest, ShareWithLastScreenshotTakesOneOnlyWhenThereIsNone) {
    int captures = 0;
    // Replaces the real capture and writes its running number into the file, so the shared content
    // tells which capture it came from.
    n->captureScreen = [&](const std::string& png) {
        ++captures;
        std::ofstream(png, std::ios::binary) << "shot" << captures;
        return true;
    };
    EXPECT_EQ(TzNativeHelper::screenshotFilePath(), (eng::Files::PersistentDataPath() / "Screenshot.png").string());
    n->ShareWithLastScreenshot("m", "l");
    Frames(3);
    EXPECT_EQ(captures, 1);
    // The file of the first capture still exists, so it is shared again and the count stays at 1.
    n->ShareWithLastScreenshot("m", "l");
    Frames(3);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(eng::Files::ReadText(eng::NativeHelper::kSharedImage).value_or(""), "shot1");
    // This call captures even though a file exists, and the new image replaces the old one in the
    // share.
    n->TakeScreenshotAndShare("m", "l");
    Frames(3);
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(eng::Files::ReadText(eng::NativeHelper::kSharedImage).value_or(""), "shot2");
}

TEST_F(TzNativeHelperTest, KeyboardReportsItsFinalTextOnceToTheLatestCallback) {
    std::vector<std::string> done;
    n->OpenKeyboard("pre", [&](const std::string& t) { done.push_back("old " + t); },
                    TzNativeHelper::TouchScreenKeyboardType::Default, true, false, false, false, "");
    // Opened while the first keyboard is still up. It takes over completely: neither the first
    // callback nor its text "pre" may appear in the result.
    n->OpenKeyboard("", [&](const std::string& t) { done.push_back("new " + t); },
                    TzNativeHelper::TouchScreenKeyboardType::Default, true, false, true, false, "");
    Frame([] { eng::Input::InjectText("ab"); });
    // Backspace removes the b, leaving "a", and the added text makes "ac\xC3\xA9". That is three
    // characters in four bytes, so the three stars show that masking counts characters and not
    // bytes.
    Frame([] { eng::Input::InjectKey("Backspace"); eng::Input::InjectText("c\xC3\xA9"); });
    EXPECT_EQ(eng::NativeKeyboard::Current()->Shown(), "***");
    Frame([] { eng::Input::InjectKey("Return"); });
    // Time for the waiting routine to notice the end of the input, deliver the text and stop; more
    // frames must not deliver it twice.
    Frames(3);
    EXPECT_EQ(done, (std::vector<std::string>{"new ac\xC3\xA9"}));
    EXPECT_EQ(eng::NativeKeyboard::Current(), nullptr);
    EXPECT_FALSE(n->IsRoutineRunning("OnOpenKeyboard"));

    // Without a callback the text is dropped.
    n->OpenKeyboard("x", nullptr, TzNativeHelper::TouchScreenKeyboardType::Default, true, false, false, false, "");
    Frame([] { eng::Input::InjectKey("Return"); });
    Frames(3);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_FALSE(n->IsRoutineRunning("OnOpenKeyboard"));
}

TEST_F(TzNativeHelperTest, TheDeviceIdIsMadeOnceAndKept) {
    std::string id = n->GetUniqueDeviceID();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(n->GetUniqueDeviceID(), id);
    EXPECT_EQ(eng::Files::ReadText(eng::NativeHelper::kAndroidIdFile).value_or(""), id);
    // A stored text that is not a valid id must not be returned as the device's id.
    ASSERT_TRUE(eng::Files::WriteText(eng::NativeHelper::kAndroidIdFile, "not an id"));
    EXPECT_NE(n->GetUniqueDeviceID(), "not an id");
}

TEST_F(TzNativeHelperTest, DebugSectionRowsAndTheDeepLinkQuery) {
    // The space and the '&' must be escaped, as %20 and %26, or the scheme would spill out of its
    // query parameter.
    TzKey::DeepLinkScheme = "com vardune&x";
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    EXPECT_TRUE(b->Press("[ TzNativeHelper ]", "Enable/Disable Logs"));
    EXPECT_EQ(b->Status(), "TzNativeHelper Log Enabled = True");
    EXPECT_TRUE(b->Press("[ TzNativeHelper ]", "Deeplink Test"));
    EXPECT_EQ(opened.back(), std::string(TzNativeHelper::kDeepLinkTestPage) + "?deeplink=com%20vardune%26x");
    EXPECT_TRUE(b->Press("[ TzNativeHelper ]", "Detect App Installed (Grell2)"));
    EXPECT_EQ(b->Status(), "Grell2 installed: [ No ]");

    // The sample alert's chain.
    EXPECT_TRUE(b->Press("[ TzNativeHelper ]", "Show Alert"));
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->Def().message, "This is a sample message \xE2\x98\x85");
    // Button 0 is the negative one. Its callback runs at the end of a frame and opens the next
    // alert, which names the button pressed.
    Dialogs()[0]->Choose(0);
    Frame();
    Frame();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->Def().message, "You tap the [ No, thanks ] button");
}

} // namespace
