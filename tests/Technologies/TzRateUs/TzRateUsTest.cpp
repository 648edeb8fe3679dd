// The rating prompt in the booted game against the dev server: the alerts of
// the native stand-in answered by presses, the store links caught, the
// feedback read back as the server decoded it.
#include "Technologies/TzRateUs/TzRateUsTutorialController.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/native/NativeKeyboard.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/RateUsGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using eng::test::RateUsGame;
using eng::test::RateUsServe;

namespace {
// Expected values compare a whole vector against this link, so they check both where the store was
// opened and how many times.
const std::string kStore = "https://play.google.com/store/apps/details?id=com.vardune.tamblo";

// What a fresh process would read of the stored rating record now.
nlohmann::json StoredRecord(const std::filesystem::path& data) {
    // A second Prefs object on the same file sees what was written to disk, not what the running
    // game holds in memory. The "{}" default lets a missing record parse as an empty object, and a
    // field read from it is then null.
    eng::Prefs fresh(eng::PrefsDef{.file = data / eng::Prefs::FileName});
    return nlohmann::json::parse(fresh.GetString("TzRateUsDb", "{}"));
}

// The stored record, built before the game starts, as an earlier run left it.
void PlaceRecord(const std::filesystem::path& data, const nlohmann::json& record) {
    // The whole record is replaced, not merged: fields left out of `record` are absent when the
    // game loads it. Call this before building the RateUsGame on the same directory, because the
    // game reads the record at its start.
    eng::Prefs prefs(eng::PrefsDef{.file = data / eng::Prefs::FileName});
    prefs.SetString("TzRateUsDb", record.dump());
    prefs.Save();
}
} // namespace

// Walks the neutral form through both answers in one game. The two prompts leave two rows in
// order, so rows()[0] belongs to "Later" and rows()[1] to "Rate Us!".
TEST(TzRateUs, TheDefaultModeAsksNeutrallyAndOpensTheStoreOnItsYes) {
    RateUsGame t; // the default configuration: "Non5Star", in review
    t.rateUs()->ShowRateUs();
    // Alert() gives the title, the message and the bracketed buttons joined by bars, so one
    // comparison covers the whole dialog.
    EXPECT_EQ(t.Alert(), "Love This Game? | Rate us, please?  :) | [Later] [Rate Us!]");
    ASSERT_TRUE(t.Answer("Later"));
    // Half a second is twice the 0.25 s within which a "No" to the five-star form brings up its
    // feedback alert, so an alert set off here would be open by now.
    t.g->Seconds(0.5f);
    EXPECT_TRUE(t.Dialogs().empty()) << "no feedback alert after the neutral form";
    EXPECT_TRUE(t.opened.empty());

    t.rateUs()->ShowRateUs();
    ASSERT_TRUE(t.Answer("Rate Us!"));
    EXPECT_EQ(t.opened, (std::vector<std::string>{kStore}));
    ASSERT_EQ(t.rows().size(), 2u);
    for (const RateUsData& r : t.rows()) EXPECT_EQ(r.RateUsMode, "Non5Star");
    EXPECT_FALSE(t.rows()[0].IsPositiveButtonClicked);
    EXPECT_TRUE(t.rows()[1].IsPositiveButtonClicked);
    EXPECT_TRUE(t.rows()[1].IsGoToStore);
    // The neutral form leaves the five-star counters and the pending thank-you alone; only the row
    // records that it was shown.
    EXPECT_EQ(t.db().nonincentPromptedCount, 0);
    EXPECT_FALSE(t.db().isPendingThankYou);

    // Coming back from a pause is what brings up a pending thank-you, 0.5 s later. One second is
    // enough to see that none is due.
    t.g->app().ScriptPause();
    t.g->app().ScriptResume();
    t.g->Seconds(1);
    EXPECT_TRUE(t.Dialogs().empty()) << "no thank-you after the neutral form";
}

// Follows one yes from the prompt through the tutorial and the store to the thank-you. The yes
// sets isPendingThankYou at once, before the store opens, and a later resume uses it up.
TEST(TzRateUs, AFiveStarYesPlaysTheTutorialOpensTheStoreOnceAndThanksOnce) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    t.rateUs()->ShowRateUs();
    EXPECT_EQ(t.Alert(), "Love This Game? | Rate us 5\xE2\x98\x85, please?  :) | [No] [Rate Us 5\xE2\x98\x85]");
    EXPECT_EQ(t.db().nonincentPromptedCount, 1) << "counted when shown";
    ASSERT_TRUE(t.Answer("Rate Us 5\xE2\x98\x85"));
    TzRateUsTutorialController* tut = t.rateUs()->tutorialController.Get();
    ASSERT_NE(tut, nullptr);
    EXPECT_TRUE(tut->Canvas->activeSelf());
    EXPECT_TRUE(t.db().isPendingThankYou);
    EXPECT_EQ(t.db().nonincentRatedCount, 1);
    EXPECT_TRUE(t.rows().back().IsPositiveButtonClicked);

    // The script (6.73 s) then the countdown (5.9 s): the store opens once, 12.6 s after the yes.
    t.g->Seconds(12.3f);
    // The two waits bracket the opening: 6.73 + 5.9 = 12.63 s, so at 12.3 s nothing may have
    // opened, and at 12.3 + 0.6 = 12.9 s it must have.
    EXPECT_TRUE(t.opened.empty());
    EXPECT_EQ(tut->ActionGoAppStoreBtn->GetComponentInChildren<eng::Text>(true)->text, "Go to Store now .");
    t.g->Seconds(0.6f);
    EXPECT_EQ(t.opened, (std::vector<std::string>{kStore}));
    EXPECT_FALSE(tut->Canvas->activeSelf());
    EXPECT_TRUE(t.rows().back().IsGoToStore);
    // Running on after the opening shows that no leftover countdown opens the store again.
    t.g->Seconds(3);
    EXPECT_EQ(t.opened.size(), 1u);

    // The waits bracket the 0.5 s delay, with nothing at 0.4 s and the alert by 0.6 s. The second
    // round repeats the resume with the flag already used up, so it must stay silent.
    for (int resume = 0; resume < 2; ++resume) {
        t.g->app().ScriptPause();
        t.g->app().ScriptResume();
        t.g->Seconds(0.4f);
        EXPECT_TRUE(t.Dialogs().empty()) << "the thank-you waits 0.5 s";
        t.g->Seconds(0.2f);
        if (resume == 0) {
            EXPECT_EQ(t.Alert(), "Greatly Appreciated! | Thank you for your kind rating! | [Got it!]");
            ASSERT_TRUE(t.Answer("Got it!"));
        } else {
            EXPECT_TRUE(t.Dialogs().empty()) << "thanked once per yes";
        }
    }
    // Read from disk, because a flag cleared only in memory would thank the player again after a
    // restart.
    EXPECT_FALSE(StoredRecord(t.g->DataDir())["isPendingThankYou"].get<bool>());
}

// Restarting the tutorial midway must cancel the earlier run completely. Two live runs would each
// reach their own countdown and open the store twice.
TEST(TzRateUs, ASecondRunStopsTheFirstSoTheStoreOpensOnce) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    TzRateUsTutorialController* tut = t.rateUs()->tutorialController.Get();
    ASSERT_NE(tut, nullptr);
    tut->ShowAnimation();
    t.g->Seconds(3);
    tut->ShowAnimation(); // the phone slides in again from the top
    // Checked before any frame runs, so ShowAnimation itself has to put the phone back at its
    // starting height and hide the later images, not leave that to the animation.
    EXPECT_FLOAT_EQ(tut->PhoneGroup->transform.localPosition.y, 3000);
    EXPECT_FALSE(tut->AndroidReviewImage2->activeSelf());
    // At this point 3 + 12.4 = 15.4 s have passed since the first call, well past its 12.63 s, but
    // the second run is still 0.23 s short. An opening here could come only from the first run.
    // The next 0.6 s takes the second run past its end.
    t.g->Seconds(12.4f);
    EXPECT_TRUE(t.opened.empty()) << "the first run's countdown must not fire";
    t.g->Seconds(0.6f);
    EXPECT_EQ(t.opened.size(), 1u);
    t.g->Seconds(3);
    EXPECT_EQ(t.opened.size(), 1u);
}

// Presses go through the panel's path as a player's would, so each button has to be active and
// reachable at the moment it is pressed.
TEST(TzRateUs, TheTutorialsButtonsRedirectOrReplayByPress) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    TzRateUsTutorialController* tut = t.rateUs()->tutorialController.Get();
    ASSERT_NE(tut, nullptr);
    const std::string panel = tut->ActionPanel->Path();

    tut->ShowAnimation();
    // The script ends at 6.73 s, so this is 1.2 s into the 5.9 s countdown, while the action panel
    // with its two buttons is up.
    t.g->Seconds(6.73f + 1.2f); // into the countdown
    ASSERT_TRUE(t.g->Press(panel + "/ActionReplayBtn"));
    EXPECT_FALSE(tut->ActionPanel->activeSelf()) << "the whole script again";
    EXPECT_FALSE(tut->AndroidReviewImage6->activeSelf());
    // 12.1 s after the replay the script has ended again and about half a second of countdown is
    // left, so the next press has to beat the automatic opening.
    t.g->Seconds(12.6f - 0.5f);
    EXPECT_TRUE(t.opened.empty());

    // In the countdown again: the button redirects, 1.2 s to the store.
    ASSERT_TRUE(t.g->Press(panel + "/ActionGoAppStoreBtn"));
    auto* text = tut->ActionPanelText->GetComponent<eng::Text>();
    // The redirect takes 1.2 s: at 0.9 s the store is still closed and the text has one dot, at
    // 0.9 + 0.4 = 1.3 s the store is open and the text has three.
    t.g->Seconds(0.9f);
    EXPECT_TRUE(t.opened.empty());
    EXPECT_EQ(text->text, "Opening Google Play now .");
    t.g->Seconds(0.4f);
    EXPECT_EQ(text->text, "Opening Google Play now ...");
    EXPECT_EQ(t.opened, (std::vector<std::string>{kStore}));
    // Six seconds is longer than a full 5.9 s countdown, so one that the press had failed to stop
    // would show up as a second opening.
    t.g->Seconds(6);
    EXPECT_EQ(t.opened.size(), 1u) << "the countdown does not fire a second time";
}

// Takes a "No" through the feedback alert and the keyboard to the server, then checks that having
// given feedback once silences later requests for it.
TEST(TzRateUs, ANoLeadsToFeedbackThatTheServerReceivesDecoded) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    t.rateUs()->ShowRateUs();
    ASSERT_TRUE(t.Answer("No"));
    // The feedback alert does not replace the rating alert in the same moment; it follows within
    // the next 0.25 s.
    EXPECT_TRUE(t.Dialogs().empty());
    t.g->Seconds(0.25f);
    EXPECT_EQ(t.Alert(), "Help us improve? | Is there anything we can do to make this game more fun? | [No] [Yes!]");
    ASSERT_TRUE(t.Answer("Yes!"));
    auto keyboard = eng::NativeKeyboard::Current();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(), "This game should've ...");
    EXPECT_TRUE(keyboard->Def().multiline);

    // Characters that suffer if the encoding is wrong: an ampersand ends a form field, a bare
    // percent sign starts an escape, and the accented letter and the snowman take two and three
    // bytes in UTF-8.
    const std::string typed = " more levels & caf\xC3\xA9 \xE2\x98\x83 100%";
    t.Type(typed);
    EXPECT_EQ(t.Alert(), "Feedback Sent! | Thank you for your kind feedbacks! We will work on these suggestions as soon "
                         "as we can! | [OK]");
    // The count goes back to zero when the server's success has been handled, so the server's
    // store can be read after this.
    ASSERT_TRUE(t.Until([&] { return t.db().numOfPendingFeedbacksToServer == 0; }));
    {
        // The server's store is shared with the server, so it is read under its mutex; the block
        // gives the lock back before the test goes on.
        std::lock_guard lock(t.server.Store().mutex);
        EXPECT_EQ(t.server.Store().feedback, (std::vector<std::string>{"This game should've ..." + typed}));
    }
    auto req = t.server.Requests("/rate-us/feedback");
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].Field("sku"), "tamblo");
    EXPECT_FALSE(req[0].Header("api_key").empty());
    EXPECT_EQ(t.db().numOfFeedback, 1);
    ASSERT_TRUE(t.Answer("OK"));

    // One text given: a later "No" asks for no more.
    t.rateUs()->ShowRateUs();
    ASSERT_TRUE(t.Answer("No"));
    t.g->Seconds(0.5f);
    EXPECT_TRUE(t.Dialogs().empty());
}

// The first pass leaves the starting text as it was and the second adds only spaces. Both count as
// no feedback, so there is no "Feedback Sent!" alert, no count and no request.
TEST(TzRateUs, AnEmptyOrUnchangedTextIsNotSent) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    for (const char* extra : {"", "   "}) {
        t.rateUs()->ShowAlertToFeedback();
        ASSERT_TRUE(t.Answer("Yes!"));
        auto keyboard = eng::NativeKeyboard::Current();
        ASSERT_NE(keyboard, nullptr);
        t.Type(extra); // after the starting text: only the starting text, or spaces after it
        t.g->Seconds(0.3f);
        EXPECT_TRUE(t.Dialogs().empty()) << "[" << extra << "]";
    }
    EXPECT_EQ(t.db().numOfFeedback, 0);
    EXPECT_TRUE(t.server.Requests("/rate-us/feedback").empty());
}

// The record holds one text and a count. Each failed post raises the count, and the newest text
// takes the place of the one before.
TEST(TzRateUs, AFailedUploadKeepsTheStoredTextForTheNextResume) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    // Sticky keeps the error in place for both posts; it ends with the Reset below.
    t.server.Script("/rate-us/feedback", {.status = 500, .body = "Error: down", .sticky = true});
    t.rateUs()->PostFeedbackToTzServer("first");
    // Stored before any reply: a kill now loses nothing.
    EXPECT_EQ(StoredRecord(t.g->DataDir())["comments"], "first");
    EXPECT_EQ(StoredRecord(t.g->DataDir())["numOfPendingFeedbacksToServer"], 1);
    // Waits for the first upload to fail before the second post, so each post makes a request of
    // its own and the count reaches 2.
    ASSERT_TRUE(t.Until([&] { return !t.rateUs()->isPerformingPost; }));
    t.rateUs()->PostFeedbackToTzServer("second");
    ASSERT_TRUE(t.Until([&] { return !t.rateUs()->isPerformingPost; }));
    EXPECT_EQ(t.db().numOfPendingFeedbacksToServer, 2);
    EXPECT_EQ(t.server.Requests("/rate-us/feedback").size(), 2u);

    // Reset also empties the list of requests, which is why a single one is expected at the end
    // after two were counted above.
    t.server.Reset(); // the server is back
    t.g->app().ScriptPause();
    t.g->app().ScriptResume();
    ASSERT_TRUE(t.Until([&] { return t.db().numOfPendingFeedbacksToServer == 0; }));
    t.g->Frames(2);
    std::lock_guard lock(t.server.Store().mutex);
    EXPECT_EQ(t.server.Store().feedback, (std::vector<std::string>{"second"})) << "one request settles both";
    EXPECT_EQ(t.server.Requests("/rate-us/feedback").size(), 1u);
}

// The 300 ms reply delay keeps each request in flight long enough for another trigger to arrive in
// the meantime. A trigger may queue work but must not open a second connection.
TEST(TzRateUs, OneUploadAtATimeWhateverTriggersIt) {
    RateUsGame t({.mode = "NonIncent", .inReview = false});
    t.server.Script("/rate-us/feedback", {.body = "success", .delayMs = 300, .sticky = true});
    t.rateUs()->PostFeedbackToTzServer("one");
    t.g->Frames(1);
    t.rateUs()->PostFeedbackToTzServer("two"); // entered while the first is in flight: sent after it
    // The server has the second request here but holds its reply back, so the three resumes, one
    // frame apart, fall within that upload.
    ASSERT_TRUE(t.Until([&] { return t.server.Requests("/rate-us/feedback").size() == 2; }));
    for (int i = 0; i < 3; ++i) { // resumes while the second request is in flight start nothing more
        t.g->app().ScriptPause();
        t.g->app().ScriptResume();
        t.g->Frames(1);
    }
    ASSERT_TRUE(t.Until([&] { return !t.rateUs()->isPerformingPost; }));
    auto req = t.server.Requests("/rate-us/feedback");
    ASSERT_EQ(req.size(), 2u);
    // The field still holds the percent-encoded comment after the form itself is read, so it takes
    // one more decoding to get the text.
    EXPECT_EQ(devserver::PercentDecode(req[0].Field("comment")), "one");
    EXPECT_EQ(devserver::PercentDecode(req[1].Field("comment")), "two");
    EXPECT_EQ(t.db().numOfPendingFeedbacksToServer, 0);
}

// The post raises the count to 1 and the test clears it in mid-flight. Taking the sent text off
// afterwards without a lower bound would leave -1.
TEST(TzRateUs, ACountClearedDuringAnUploadDoesNotGoBelowZero) {
    RateUsGame t;
    t.server.Script("/rate-us/feedback", {.body = "success", .delayMs = 200});
    t.rateUs()->PostFeedbackToTzServer("x");
    t.db().numOfPendingFeedbacksToServer = 0; // as a reset of the record leaves it while the request runs
    ASSERT_TRUE(t.Until([&] { return !t.rateUs()->isPerformingPost; }));
    EXPECT_EQ(t.db().numOfPendingFeedbacksToServer, 0);
}

// Two starts on one directory: the first finds a text left unsent, the second a count that cannot
// be right.
TEST(TzRateUs, AStoredTextIsSentAtStartAndABadCountIsMended) {
    eng::test::TempDir data;
    PlaceRecord(data.Path(), {{"TzRateUsDbDsVersion", 1}, {"comments", "from last time"},
                              {"numOfPendingFeedbacksToServer", 1}});
    {
        // Nothing in this block posts anything, so the request can come only from the start of the
        // game. The block closes this game before the record is replaced below.
        RateUsGame t({}, data.Path());
        ASSERT_TRUE(t.Until([&] { return t.db().numOfPendingFeedbacksToServer == 0; }));
        std::lock_guard lock(t.server.Store().mutex);
        EXPECT_EQ(t.server.Store().feedback, (std::vector<std::string>{"from last time"}));
    }
    PlaceRecord(data.Path(), {{"numOfPendingFeedbacksToServer", -3}});
    // Capturing begins before the game is built, because the count is mended and the warning
    // logged during its start.
    eng::LogCapture log;
    RateUsGame t({}, data.Path());
    EXPECT_EQ(t.db().numOfPendingFeedbacksToServer, 0);
    EXPECT_EQ(t.db().TzRateUsDbDsVersion, 1);
    EXPECT_TRUE(log.Contains("pending feedback count was below zero"));
    // A post must work normally after the mending: 0 goes up to 1 and back to 0. Counting on from
    // -3 would give -2 instead.
    t.rateUs()->PostFeedbackToTzServer("x");
    ASSERT_TRUE(t.Until([&] { return !t.rateUs()->isPerformingPost; }));
    EXPECT_EQ(t.db().numOfPendingFeedbacksToServer, 0);
}

// Once a player has rated in this mode, incentRatedCount blocks further prompts. The coin amount
// is 0 in this configuration, and both alerts have to name it.
TEST(TzRateUs, TheRewardModeAsksOnceUntilRatedAndNamesTheCoins) {
    RateUsGame t({.mode = "Incent", .inReview = false});
    eng::LogCapture log;
    t.rateUs()->ShowRateUs();
    EXPECT_EQ(t.Alert(), "One Time Offer | Rate Us 5\xE2\x98\x85 and get 0 FREE coins instantly!\n\nOffer limited to this "
                         "prompt only | [No] [Rate Us 5\xE2\x98\x85]");
    EXPECT_EQ(t.rows().back().RateUsMode, "Incent");
    ASSERT_TRUE(t.Answer("Rate Us 5\xE2\x98\x85"));
    EXPECT_EQ(t.db().incentRatedCount, 1);
    bool closed = false;
    // Set after the rating alert was answered, so `closed` can turn true only through a later
    // call, the one that comes with closing the thank-you.
    t.rateUs()->onRateUsAlertClosedDelegate = [&](bool yes, bool incent) { closed = yes && incent; };
    t.g->app().ScriptPause();
    t.g->app().ScriptResume();
    t.g->Seconds(0.6f);
    EXPECT_EQ(t.Alert(), "0 Free Coins | Thank you for your kind rating! We have added 0 free coins for you. | [Got it!]");
    ASSERT_TRUE(t.Answer("Got it!"));
    EXPECT_TRUE(closed);

    // 14 s is more than the tutorial's 12.63 s, so the overlay is gone and cannot be the reason
    // for the missing prompt.
    t.g->Seconds(14); // past the tutorial
    // A refused prompt must not add a row either, or the statistics would count an alert nobody
    // saw.
    const size_t rows = t.rows().size();
    t.rateUs()->ShowRateUs();
    EXPECT_TRUE(t.Dialogs().empty());
    EXPECT_EQ(t.rows().size(), rows);
    EXPECT_TRUE(log.Contains("[TzRateUs] ShowRateUsSystemPrompt :: Not prompting. Reason: [ User has received incent "
                             "reward before. ]"));
}

// The limit is 32760 characters, not bytes, and the end of the text is what is kept. An empty text
// becomes "No Comment".
TEST(TzRateUs, TheCommentIsCutToItsLastCharactersBetweenCharacters) {
    // Characters of two, three and four bytes in UTF-8. A cut made by bytes would split them and
    // leave broken text.
    const std::string e = "\xC3\xA9", snow = "\xE2\x98\x83", face = "\xF0\x9F\x98\x80";
    auto times = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // In the mixed row 10 + 32755 = 32765 characters are five too many, so five of the ten letters
    // go. In the four-byte row only the leading "x" is over, and each face counts as one
    // character.
    struct Row {
        const char* what;
        std::string in, out;
    } rows[] = {
        {"empty", "", "No Comment"},
        {"short", "ok", "ok"},
        {"exactly the limit", times("a", 32760), times("a", 32760)},
        {"two-byte characters", times(e, 40000), times(e, 32760)},
        {"a four-byte character at the cut", "x" + times(face, 32760), times(face, 32760)},
        {"mixed", times("a", 10) + times(snow, 32755), times("a", 5) + times(snow, 32755)},
    };
    for (const Row& r : rows) EXPECT_EQ(TzRateUs::CommentToSend(r.in), r.out) << r.what;
}

// Checks the cut and the encoding together: the cut comes first, so no escape sequence is split
// and the limit applies to the text as typed.
TEST(TzRateUs, ALongCommentIsSentAsItsTailPercentEncoded) {
    RateUsGame t;
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "\xC3\xA9";
    t.rateUs()->PostFeedbackToTzServer(text);
    ASSERT_TRUE(t.Until([&] { return t.db().numOfPendingFeedbacksToServer == 0; }));
    auto req = t.server.Requests("/rate-us/feedback");
    ASSERT_EQ(req.size(), 1u);
    std::string tail;
    for (int i = 0; i < 32760; ++i) tail += "%C3%A9";
    EXPECT_EQ(req[0].Field("comment"), tail) << "the form's field holds the percent-encoded comment";
    std::lock_guard lock(t.server.Store().mutex);
    ASSERT_EQ(t.server.Store().feedback.size(), 1u);
    // Each character is two bytes, so the tail is 65520 of the 80000 bytes and starts at byte
    // 14480.
    EXPECT_EQ(t.server.Store().feedback[0], text.substr(text.size() - 2 * 32760));
}

// The list holds gaps, not times since the start: 8, 16 and 24 put the prompts at 8, 8 + 16 = 24
// and 24 + 24 = 48 minutes. With the list used up nothing more is shown, even at 500 minutes.
TEST(TzRateUs, TheTimedPromptFollowsItsMinuteList) {
    RateUsGame t;
    TzStatsDb* s = TechMgr::Stats()->db();
    struct Step {
        double appSeconds;
        bool shows;
    } steps[] = {{7 * 60 + 59, false}, {8 * 60, true}, {8 * 60 + 16 * 60 - 1, false}, {24 * 60, true},
                 {48 * 60, true},      {500 * 60, false}};
    size_t shown = 0;
    for (const Step& st : steps) {
        // Play time is set directly, so the steps on either side of a limit can be one second
        // apart without running the game that long.
        s->appTimeInSeconds = st.appSeconds;
        t.rateUs()->ShowRateUsIfConditionOk({8, 16, 24});
        const bool showed = !t.Dialogs().empty();
        EXPECT_EQ(showed, st.shows) << st.appSeconds;
        if (showed) {
            ++shown;
            // Answering closes the alert; left open, it would make the next step look as if it had
            // prompted again.
            ASSERT_TRUE(t.Answer("Later"));
        }
    }
    EXPECT_EQ(s->RateUsShowCount, 3);
    EXPECT_EQ(shown, 3u);
}
