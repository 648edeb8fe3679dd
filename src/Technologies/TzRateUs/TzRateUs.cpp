/*
 * Asks the player for a store rating and runs what follows from the answer. ShowRateUs,
 * ShowRateUsIfConditionOk and the prompt buttons of the debug section end in
 * ShowRateUsByCondition; a yes goes on through the tutorial overlay to __OpenAppStore, a no may
 * lead to a feedback alert, the keyboard and an upload to the SDK server. Counts, the pending
 * thank-you and the unsent feedback sit in the record db, which is shared with the datastore, so
 * Init has to load it before a prompt can show. Coming back to the app retries the upload and
 * shows a pending thank-you.
 */
#include "Technologies/TzRateUs/TzRateUs.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzRateUs/TzRateUsTutorialController.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"

#include <algorithm>

namespace {

constexpr const char* kSwitchedOff = "[TzRateUs] ShowRateUs :: EnableAllTech or EnableTzRateUs == false";
// Settings: the store's write-review address and the debug button's application id.
constexpr const char* kReviewHostSetting = "links.storeReviewHost";
constexpr const char* kReviewHostDefault = "itms-apps://itunes.apple.com";
constexpr const char* kReviewAppIdSetting = "links.storeReviewAppId";
constexpr const char* kReviewAppIdDefault = "1459216473";

// Puts the coin count in place of each "{0}": "Get {0} coins" with 50 becomes "Get 50 coins". The
// search goes on behind the inserted digits; a text without the mark comes back unchanged.
std::string WithCoins(std::string text, int coins) {
    const std::string n = std::to_string(coins);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + n.size()))
        text.replace(at, 3, n);
    return text;
}

const RemoteConfig& Config() { return TechMgr::CurrentConfig(); }

int AppSecond() { return TechMgr::AccumAppSeconds(); }

// One more of a count, and the app second it happened at.
void Stamp(int& count, int& appSecond) {
    count += 1;
    appSecond = AppSecond();
}

// Cuts spaces and the control characters from tab to carriage return off both ends: "  ok\n" gives
// b = 2 and e = 4, so "ok". A text of blanks alone ends with b == e and gives an empty string.
// Bytes of multi-byte UTF-8 characters do not match, so they stay whole.
std::string Trimmed(const std::string& s) {
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t b = 0, e = s.size();
    while (b < e && space(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && space(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

} // namespace

bool TzRateUs::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzRateUs; }

// ---- Start-up -----------------------------------------------------------------

void TzRateUs::Init() {
    if (!SwitchedOn()) {
        LogInfo("[TzRateUs] Init :: EnableAllTech or EnableTzRateUs == false");
        return;
    }
    const RemoteConfig& config = Config();
    const int coins = config.TzRateUsIncentCoins;
    // The coin count is written into the four incent texts here and the feedback limit is copied,
    // so a later remote record changes neither until Init runs again. The mode and the review
    // state, by contrast, are read at each prompt. The order of the texts must match the fields
    // array of the other Init.
    Init(TzKey::Sku, TzKey::IOSAppID, TzKey::AndroidPackageName, TzKey::TzServerApiPath,
         config.TzRateUsMaxNumOfFeedbackPrompt,
         {TzKey::TzRateUsAskTitleNon5Star, TzKey::TzRateUsAskMessageNon5Star, TzKey::TzRateUsThankTitleNon5Star,
          TzKey::TzRateUsThankMessageNon5Star, TzKey::TzRateUsAskTitleNonIncent, TzKey::TzRateUsAskMessageNonIncent,
          TzKey::TzRateUsThankTitleNonIncent, TzKey::TzRateUsThankMessageNonIncent,
          WithCoins(TzKey::TzRateUsAskTitleIncent, coins), WithCoins(TzKey::TzRateUsAskMessageIncent, coins),
          WithCoins(TzKey::TzRateUsThankTitleIncent, coins), WithCoins(TzKey::TzRateUsThankMessageIncent, coins)});
}

void TzRateUs::Init(std::string sku_, std::string iOSAppId_, std::string androidPackageName_,
                    std::string serverApiPath_, int maxNumOfFeedbackPrompt_, const std::vector<std::string>& texts) {
    sku = std::move(sku_);
    iOSAppId = std::move(iOSAppId_);
    androidPackageName = std::move(androidPackageName_);
    serverApiPath = std::move(serverApiPath_);
    maxNumOfFeedbackPrompt = maxNumOfFeedbackPrompt_;
    // The order is the contract with the caller: Non5Star, NonIncent, Incent, and within each
    // group ask title, ask message, thank title, thank message.
    std::string* fields[] = {&askTitleNon5Star,  &askMessageNon5Star,  &thankTitleInNon5Star, &thankMessageNon5Star,
                             &askTitleNonIncent, &askMessageNonIncent, &thankTitleNonIncent,  &thankMessageNonIncent,
                             &askTitleIncent,    &askMessageIncent,    &thankTitleIncent,     &thankMessageIncent};
    // A shorter list leaves the remaining fields as they were; surplus texts are ignored.
    for (size_t i = 0; i < std::size(fields) && i < texts.size(); ++i) *fields[i] = texts[i];

    db = LoadDb();

    const bool canBuild = eng::ComponentRegistry::Instance().Has("TzRateUsTutorialController");
    if (!canBuild) {
        // A bare world (unit tests of other plugins) builds no layouts at all.
        LogInfo("[TzRateUs] this world builds no layouts; no tutorial overlay");
    } else if (!tutorialPrefab) {
        // Reached only while no overlay is held, so a repeated Init keeps the one already built
        // instead of adding a second.
        eng::GameObject* overlay = eng::SceneLoader::Instantiate(*gameObject()->world(),
                                                                 eng::TemplateRef{std::string("templates/") + TutorialPrefab},
                                                                 gameObject());
        if (overlay) {
            tutorialPrefab = eng::Handle<eng::GameObject>(overlay);
            overlay->SetActive(true);
            if (auto* c = overlay->GetComponentInChildren<TzRateUsTutorialController>(true))
                tutorialController = eng::Handle<TzRateUsTutorialController>(c);
        }
    }
    if (!tutorialController) {
        if (canBuild) eng::Log::Error("[TzRateUs] Failed to initialize Tutorial Script. (this.tutorialScript==null)");
    } else {
        // The overlay does not open the store itself: it calls back here, and __OpenAppStore does
        // the marking, the notice to the host and the opening.
        tutorialController->onOpenAppStore = [this] { __OpenAppStore(); };
        LogInfo("[TzRateUs] Init successful!\n(TutorialScript initialized too)\n\n");
    }
    // Set even when there is no overlay, because the prompts work without it: ShowTutorial then
    // goes straight to the store page.
    m_isInit = true;
    // The record just loaded may still count feedback that an earlier run could not deliver.
    StartUpload();
}

// Gives the record object that the store itself serves, so that changes made through db are what a
// later save writes. Without a datastore it gives a fresh record that lives in memory only; db is
// therefore set after Init in either case.
std::shared_ptr<TzRateUsDb> TzRateUs::LoadDb() {
    TzDatastore* store = TechMgr::Datastore();
    if (!store) return std::make_shared<TzRateUsDb>();
    std::shared_ptr<TzRateUsDb> record = store->GetModel<TzRateUsDb>();
    // Steps the layout version up to the current one. Version 0 becomes 1 first and is tested
    // again; another older value jumps straight to TzRateUsAppDsVersion, so the loop ends after
    // two passes at most. A record with a newer version is left as it is.
    while (record->TzRateUsDbDsVersion < TzRateUsAppDsVersion) {
        if (record->TzRateUsDbDsVersion == 0) record->TzRateUsDbDsVersion = 1;
        else record->TzRateUsDbDsVersion = TzRateUsAppDsVersion; // an unknown older layout: take it as it reads
    }
    // A count read from a damaged record must not hold the upload loop or go negative.
    if (record->numOfPendingFeedbacksToServer < 0) {
        eng::Log::Warning("[TzRateUs] the stored pending feedback count was below zero; set to 0");
        record->numOfPendingFeedbacksToServer = 0;
    }
    store->SaveModelToDisk<TzRateUsDb>(0);
    return record;
}

void TzRateUs::SaveDb() {
    if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzRateUsDb>();
}

// ---- The prompt -----------------------------------------------------------------

void TzRateUs::ShowRateUs() {
    if (!SwitchedOn()) {
        LogInfo(kSwitchedOff);
        return;
    }
    ShowRateUsByMode(Config().TzRateUsMode);
}

// Leaves the master switches to its callers and tests only that Init has run. The mode must match
// exactly, case included. "Incent" stops for good once incentRatedCount is above 0, while
// "NonIncent" has no such limit here. "Non5Star" passes true as the review state, which forces the
// neutral wording whatever the remote record says.
void TzRateUs::ShowRateUsByMode(const std::string& mode) {
    if (!m_isInit) {
        eng::Log::Warning("[TzRateUs] ShowRateUsByMode before Init; nothing shown");
        return;
    }
    if (mode == "Incent") {
        if (db->incentRatedCount <= 0) {
            ShowRateUsByCondition(true, Config().InReview());
        } else {
            LogInfo("[TzRateUs] ShowRateUsSystemPrompt :: Not prompting. Reason: [ User has received incent reward "
                    "before. ]");
        }
    } else if (mode == "NonIncent") {
        ShowRateUsByCondition(false, Config().InReview());
    } else if (mode == "Non5Star") {
        ShowRateUsByCondition(false, true);
    } else {
        LogInfo("[TzRateUs] ShowRateUsByMode :: unknown mode [ " + eng::LogExcerpt(mode) + " ], nothing shown");
    }
}

void TzRateUs::ShowRateUsByCondition(bool isIncent_, bool isInReview) {
    if (!m_isInit) return;
    // Kept as a member because the answer and the thank-you arrive later and choose their counts
    // and texts by it.
    isIncent = isIncent_;
    if (onRateUsAlertShownDelegate) {
        LogInfo("<<<<< [CALLBACK TzRateUs] OnRateUsTutorialShown called - Shown");
        onRateUsAlertShownDelegate();
    }
    // The review branch stands apart from the normal one: a yes opens the store without the
    // tutorial, and neither answer touches the prompt and rating counts, sets the pending
    // thank-you or leads to the feedback question.
    if (isInReview) {
        // The row is added before the alert so that the answer finds it through LastRow. It says
        // "Non5Star" here even when isIncent is true.
        AddRow("Non5Star");
        ShowAlert(askTitleNon5Star, askMessageNon5Star, "Later", "Rate Us!", [this](int button) {
            // In the two-button alerts index 0 is the negative button, here "Later", and 1 the
            // positive one.
            if (button == 0) return;
            if (RateUsData* row = LastRow()) row->IsPositiveButtonClicked = true;
            __OpenAppStore();
        });
        return;
    }
    AddRow(isIncent ? "Incent" : "NonIncent");
    ShowAlert(isIncent ? askTitleIncent : askTitleNonIncent, isIncent ? askMessageIncent : askMessageNonIncent, "No",
              "Rate Us 5\xE2\x98\x85", [this](int button) { OnRateUsAlertDismissed(button); });
    if (isIncent) Stamp(db->incentPromptedCount, db->incentLastPromptedAppTimeSeconds);
    else Stamp(db->nonincentPromptedCount, db->nonincentLastPromptedAppTimeSeconds);
    SaveDb();
}

// Handles the answer to the normal prompt only; the review prompt has its own handler. A yes shows
// the tutorial and leaves the thank-you pending until the app is resumed, a no may bring up the
// feedback question.
void TzRateUs::OnRateUsAlertDismissed(int buttonIndex) {
    if (buttonIndex != 0) {
        ShowTutorial();
        if (RateUsData* row = LastRow()) row->IsPositiveButtonClicked = true;
        db->isPendingThankYou = true;
        // The review state is read again, as it can have changed since the prompt. A yes to an
        // incent prompt during review counts as non-incent, so incentRatedCount stays 0 and the
        // incent prompt remains open. Outside review it goes from 0 to 1, and
        // ShowRateUsByMode("Incent") shows nothing from then on.
        if (!isIncent || Config().InReview()) Stamp(db->nonincentRatedCount, db->nonincentLastRatedAppTimeSeconds);
        else Stamp(db->incentRatedCount, db->incentLastRatedAppTimeSeconds);
        SaveDb();
        return;
    }
    // Once the player has written feedback the question is not asked again here. Before that the
    // limit decides: with a maximum of 2, counts 0 and 1 pass and 2 stops.
    if (db->numOfFeedbackPrompt < maxNumOfFeedbackPrompt && db->numOfFeedback == 0)
        StartRoutine(ShowFeedbackLater());
}

eng::Routine TzRateUs::ShowFeedbackLater() {
    // Leaves a short gap between the alert just answered and the next one.
    co_await eng::WaitSeconds(0.2f);
    ShowAlertToFeedback();
}

bool TzRateUs::ShowAlert(const std::string& title, const std::string& message, const std::string& negative,
                         const std::string& positive, std::function<void(int)> onDismissed) {
    // Without the bridge the callback is dropped and not called, so nothing that must happen in
    // any case may depend on it. An empty callback is fine for alerts whose answer does not
    // matter.
    TzNativeHelper* native = TechMgr::NativeHelper();
    if (!native) {
        eng::Log::Warning("[TzRateUs] no native bridge; the alert \"" + title + "\" was not shown");
        return false;
    }
    native->ShowAlert(title, message, negative, positive, std::move(onDismissed));
    return true;
}

// Points into the datastore's analytics record, so fetch it anew for each use rather than keeping
// it. Null without a datastore.
std::vector<RateUsData>* TzRateUs::Rows() {
    TzDatastore* store = TechMgr::Datastore();
    return store ? &store->GetModel<AnalyticsAutoDB>()->RateUsDataList : nullptr;
}

void TzRateUs::AddRow(const char* mode) {
    if (auto* rows = Rows()) rows->push_back(RateUsData{.RateUsMode = mode});
}

// An answer is matched to its prompt by position alone: the newest row is taken as the one being
// answered. The pointer holds only until the next AddRow, since growing the vector can move its
// rows. Null when there is no store or no row, so callers test it.
RateUsData* TzRateUs::LastRow() {
    auto* rows = Rows();
    return rows && !rows->empty() ? &rows->back() : nullptr;
}

// ---- Tutorial and store page -------------------------------------------------------

void TzRateUs::ShowTutorial() {
    // With the overlay the store does not open yet; that waits for the controller's
    // onOpenAppStore.
    if (tutorialController) {
        tutorialController->ShowAnimation();
        return;
    }
    // Without the overlay the yes still reaches the store.
    eng::Log::Warning("[TzRateUs] no tutorial overlay; opening the store page directly");
    __OpenAppStore();
}

// The common end of three paths: the review prompt, the tutorial overlay and the fallback without
// an overlay. The closed delegate therefore also runs when no tutorial was on screen, and it runs
// before the store page is requested.
void TzRateUs::__OpenAppStore() {
    if (!SwitchedOn()) return;
    if (onRateUsTutorialClosedDelegate) {
        LogInfo("<<<<< [CALLBACK TzRateUs] OnRateUsTutorialClosed called - Closed");
        onRateUsTutorialClosedDelegate();
    }
    if (RateUsData* row = LastRow()) row->IsGoToStore = true;
    if (TzNativeHelper* native = TechMgr::NativeHelper()) native->OpenDeviceAppStore(iOSAppId, androidPackageName);
    LogInfo("[TzRateUs] Opening App Store: appleAppId=[ " + iOSAppId + " ], androidPackageName=[ " +
            androidPackageName + " ]");
}

void TzRateUs::ShowIOSReviewPageDirectly(const std::string& appID) {
    if (!SwitchedOn()) {
        LogInfo(kSwitchedOff);
        return;
    }
    // Read on each call, so a changed setting counts without a new Init. The host must come
    // without a trailing slash, because "/app/id" is appended to it.
    const std::string host = eng::Settings::Current().GetString(kReviewHostSetting, kReviewHostDefault);
    const std::string url = host + "/app/id" + appID + "?action=write-review";
    LogInfo("[TzRateUs] review page " + url);
    // This platform has no handler for the store's own scheme; the request is only logged.
}

// ---- Feedback -----------------------------------------------------------------------

void TzRateUs::ShowAlertToFeedback() {
    // The Init test protects db, which is used on the next line.
    if (!SwitchedOn() || !m_isInit) return;
    // The debug button comes here directly and so passes the limit tested in
    // OnRateUsAlertDismissed, but its prompts count towards that limit too.
    db->numOfFeedbackPrompt += 1;
    ShowAlert("Help us improve?", "Is there anything we can do to make this game more fun?", "No", "Yes!",
              [this](int button) { OnFeedbackAlertDismissed(button); });
}

void TzRateUs::OnFeedbackAlertDismissed(int buttonIndex) {
    if (buttonIndex != 1) return;
    TzNativeHelper* native = TechMgr::NativeHelper();
    if (!native) return;
    // The four flags are autocorrection on, multiline on, secure off and alert off. OnKeyboardDone
    // needs the same prefill text to tell an untouched field from real feedback.
    native->OpenKeyboard(FeedbackPrefillMessage, [this](const std::string& text) { OnKeyboardDone(text); },
                         TzNativeHelper::TouchScreenKeyboardType::Default, true, true, false, false, "");
}

void TzRateUs::OnKeyboardDone(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    // A prefill left as it was counts as no feedback. The comparison uses the trimmed text, so it
    // can match only if the prefill itself has no blanks at its ends.
    if (trimmed.empty() || trimmed == FeedbackPrefillMessage) {
        LogInfo("Feedback is empty, feedback will NOT be sent to server.");
        return;
    }
    ShowAlert("Feedback Sent!",
              "Thank you for your kind feedbacks! We will work on these suggestions as soon as we can!", "", "OK",
              nullptr);
    // The text goes on as typed; trimming served only the test above.
    PostFeedbackToTzServer(text);
}

void TzRateUs::PostFeedbackToTzServer(const std::string& comment) {
    if (!db) return;
    // A value above 0 ends the feedback question after a declined rating.
    db->numOfFeedback += 1;
    // The record holds one text: a later comment replaces an earlier one while the pending count
    // goes up. The upload sends the current text once for everything counted at that moment.
    db->comments = comment;
    db->numOfPendingFeedbacksToServer += 1;
    // Stored now: a text the player typed must survive the process being killed before the upload.
    if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzRateUsDb>(0);
    StartUpload();
}

void TzRateUs::StartUpload() {
    // PostFeedbackRoutine tests the flag again, which covers a second routine started before the
    // first has set it.
    if (isPerformingPost) return;
    StartRoutine(PostFeedbackRoutine());
}

// Keeps the last MaxCommentChars characters and does not split a UTF-8 character. With a limit of
// 2, "aé€" has 6 bytes: the walk back passes two continuation bytes, counts the start of "€" at 3,
// passes one more, counts the start of "é" at 1 and stops, giving "é€". A shorter text is kept
// whole.
std::string TzRateUs::CommentToSend(const std::string& comments) {
    if (comments.empty()) return "No Comment";
    // Count characters from the end: a byte that is not a continuation byte starts one.
    size_t chars = 0;
    size_t start = comments.size();
    while (start > 0 && chars < MaxCommentChars) {
        --start;
        if ((static_cast<unsigned char>(comments[start]) & 0xC0) != 0x80) ++chars;
    }
    return comments.substr(start);
}

eng::Routine TzRateUs::PostFeedbackRoutine() {
    // An empty server path means offline: nothing is sent and the pending count stays for a later
    // run.
    if (isPerformingPost || serverApiPath.empty() || !db) co_return;
    // Held for the whole routine, not just the request: a trigger that comes
    // between two requests of the loop must not start a second routine.
    isPerformingPost = true;
    while (db->numOfPendingFeedbacksToServer > 0) {
        LogInfo("[TzRateUs] PostFeedbackToTzServer () :: Post feedback to TZSERVER ... [ START ]");
        // Taken before the wait, because the player can send more meanwhile. With 1 pending and
        // another typed during the request, the count is 2 at the reply and 2 - 1 = 1 afterwards,
        // so the loop sends the newer text as well.
        const int pending = db->numOfPendingFeedbacksToServer;
        const std::string comment = eng::Web::UrlEncode(CommentToSend(db->comments));
        const std::string url = serverApiPath + "/rate-us/feedback";
        LogInfo("[TzRateUs] Posting to url=[ " + eng::Web::LogName(url) + " ], sku=[ " + sku + " ], comment=[ " +
                comment + " ]");
        eng::WebRequest req =
            eng::Web::PostForm(url, {{"sku", sku}, {"comment", comment}}, {{"api_key", TzKey::TzServerApiKey()}});
        co_await req.Wait();
        const eng::WebResult& r = req.Result();
        if (!r.IsOk()) {
            // Each way out after the flag is set must clear it, or no upload would start again in
            // this run. Leaving on the first failure also keeps the loop from hammering a server
            // that is down; the next resume, Init or feedback tries again.
            isPerformingPost = false;
            if (LogEnabled()) eng::Log::Warning(FeedbackReplyLine(r));
            co_return;
        }
        // db is read afresh after the wait, as _ClearData may have replaced it. The new record
        // then counts 0, and 0 - 1 is held at 0.
        db->numOfPendingFeedbacksToServer = std::max(0, db->numOfPendingFeedbacksToServer - pending);
        // Until this save reaches the disk the stored count still includes the feedback, so a
        // process killed before then sends it again at the next start.
        SaveDb();
        LogInfo(FeedbackReplyLine(r));
    }
    co_await eng::NextFrame();
    isPerformingPost = false;
}

std::string TzRateUs::FeedbackReplyLine(const eng::WebResult& r) {
    if (!r.IsOk()) return "[TzRateUs] feedback upload failed, kept for the next try: " + r.error;
    return "[TzRateUs] PostFeedbackToTzServer () :: Post feedback to TZSERVER ... SUCCESS [ DONE ], Server "
           "Response: " + eng::LogExcerpt(r.body);
}

// ---- Resume and thank-you -----------------------------------------------------------

void TzRateUs::_OnApplicationPause(bool pauseStatus) {
    // A pause value of true means the app is leaving the screen; only the return matters here.
    if (pauseStatus || !m_isInit || !SwitchedOn()) return;
    StartUpload();
    StartRoutine(SayThankYouRoutine());
}

// The thank-you alone, without the upload retry and the switch test of _OnApplicationPause.
void TzRateUs::SayThankYouOnAppResume() {
    if (m_isInit) StartRoutine(SayThankYouRoutine());
}

eng::Routine TzRateUs::SayThankYouRoutine() {
    if (!db) co_return;
    co_await eng::WaitSeconds(0.5f);
    // Tested after the wait and cleared with no further wait in between. Two quick resumes start
    // two routines, but the second finds the flag already false, so the player is thanked once.
    if (!db->isPendingThankYou) co_return;
    db->isPendingThankYou = false;
    // The review prompt leaves no thank-you pending, so this case arises when the remote record
    // turned to review after a yes to the normal prompt.
    if (Config().InReview()) {
        ShowAlert(thankTitleInNon5Star, thankMessageNon5Star, "", "Got it!", nullptr);
    } else if (isIncent) {
        // Of the three thank-you alerts only this one reports to the host, and only once it has
        // been dismissed.
        ShowAlert(thankTitleIncent, thankMessageIncent, "", "Got it!", [this](int) {
            if (onRateUsAlertClosedDelegate) onRateUsAlertClosedDelegate(true, true);
        });
    } else {
        ShowAlert(thankTitleNonIncent, thankMessageNonIncent, "", "Got it!", nullptr);
    }
}

// ---- Timed prompt -------------------------------------------------------------------

void TzRateUs::ShowRateUsIfConditionOk(std::vector<int> showInAppTimeMinuteList) {
    if (!SwitchedOn()) {
        LogInfo(kSwitchedOff);
        return;
    }
    TzStats* stats = TechMgr::Stats();
    TzStatsDb* s = stats ? stats->db() : nullptr;
    if (!s) return;
    // The entries are gaps in minutes since the last timed prompt, not points in app time.
    // Starting from count 0 and time 0, the default list prompts at 480 s, then at 480 + 960 =
    // 1440 s, then at 1440 + 1440 = 2880 s at the earliest, and after that no more.
    if (showInAppTimeMinuteList.empty()) showInAppTimeMinuteList = {8, 16, 24};
    // The show count doubles as the index into the list, so a negative stored value or a finished
    // list ends here, before the access below.
    if (s->RateUsShowCount < 0 || s->RateUsShowCount >= static_cast<int>(showInAppTimeMinuteList.size())) return;
    const int minute = showInAppTimeMinuteList[static_cast<size_t>(s->RateUsShowCount)];
    if (s->appTimeInSeconds < static_cast<double>(s->RateUsLastShowTimeInSecond) + minute * 60.0) return;
    // Time and count move on before the mode is looked at, so an incent prompt withheld after an
    // earlier reward still uses up its entry. Prompts through ShowRateUs leave both values alone.
    s->RateUsLastShowTimeInSecond = static_cast<int>(s->appTimeInSeconds);
    s->RateUsShowCount += 1;
    ShowRateUsByMode(Config().TzRateUsMode);
}

// ---- Debug section ------------------------------------------------------------------

void TzRateUs::_ClearData() {
    // Resets this plugin's own record only. The timed prompt's count and time belong to the
    // TzStats record and the prompt rows to the analytics record, and both stay.
    if (TzDatastore* store = TechMgr::Datastore()) store->__DeleteModelFromDisk<TzRateUsDb>();
    // The store dropped its copy: take the one it serves now, so later saves reach it.
    db = LoadDb();
    LogInfo("[TzRateUs] ClearData() :: Completed!");
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("[TzRateUs] Data Cleared!");
}

void TzRateUs::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    // With the plugin switched off the debug panel gets no section at all.
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzRateUs ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("RateUs Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddButton("Show Current RateUs", [this] { ShowRateUsByMode(Config().TzRateUsMode); });
    // This button and the next ones set the review argument themselves instead of asking the
    // remote record: false gives the normal prompt with its counts, true the "Later" / "Rate Us!"
    // one.
    b->AddButton("Show Incent", [this] { ShowRateUsByCondition(true, false); });
    b->AddButton("Show Incent (with conditions)", [this] {
        if (db && db->incentRatedCount <= 0) ShowRateUsByCondition(true, true);
        else LogInfo("[TzRateUs] ShowRateUsSystemPrompt :: Not prompting. Reason: [ User has received incent reward "
                     "before. ]");
    });
    b->AddButton("Show Non-Incent", [this] { ShowRateUsByCondition(false, false); });
    b->AddButton("Show Non-Incent (with conditions)", [this] { ShowRateUsByCondition(false, true); });
    b->AddButton("Show App Review Page", [this] { ShowIOSReviewPageDirectly(eng::Settings::Current().GetString(kReviewAppIdSetting, kReviewAppIdDefault)); });
    b->AddButton("Feedback", [this] { ShowAlertToFeedback(); });
    b->AddButton("Show Android Tutorial", [this] {
        if (tutorialController) tutorialController->ShowAndroidAnimation();
    });
    b->AddButton("Show IOS Tutorial", [this] {
        if (tutorialController) tutorialController->ShowIOSAnimation();
    });
    b->AddSpacing();
    b->AddButton("Reset Data", [this] { _ClearData(); });
}
