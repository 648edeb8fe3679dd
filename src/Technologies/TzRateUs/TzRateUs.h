#pragma once
// The rating prompt. The remote mode picks one of three native alerts: the
// reward prompt ("Incent"), the plain five-star prompt ("NonIncent") or the
// neutral one ("Non5Star", also used for any mode while the version is in
// review). A five-star yes plays the store tutorial, which opens the store
// page, and thanks the player at the next resume; the neutral yes opens the
// store at once. A five-star no may lead to a feedback alert, the on-screen
// keyboard, and the text's upload to the SDK server. Every prompt shown
// leaves a row in the telemetry record.
//
// Feedback is kept in the record until the server confirms it: a new text is
// stored at once (it survives the process being killed), and the upload is
// tried at start, on each resume and after each text, one routine at a time.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzRateUs/TzRateUsDb.h"
#include "platform/anim/Routine.h"
#include "platform/web/WebResult.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TzRateUsTutorialController;
struct RateUsData;

class TzRateUs final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzRateUs";
    using OnRateUsAlertShownDelegate = std::function<void()>;
    using OnRateUsAlertClosedDelegate = std::function<void(bool isYes, bool isIncent)>;
    using OnRateUsTutorialClosedDelegate = std::function<void()>;

    static constexpr const char* FeedbackPrefillMessage = "This game should've ...";
    static constexpr int TzRateUsAppDsVersion = 1;
    /// The longest comment sent, in characters (the tail is kept).
    static constexpr size_t MaxCommentChars = 32760;
    static constexpr const char* TutorialPrefab = "TzRateUsTutorialPrefab";

    eng::Handle<eng::GameObject> tutorialPrefab;
    eng::Handle<TzRateUsTutorialController> tutorialController;
    std::string sku;
    std::string serverApiPath;
    std::string iOSAppId;
    std::string androidPackageName;
    std::string askTitleNon5Star, askMessageNon5Star, thankTitleInNon5Star, thankMessageNon5Star;
    std::string askTitleNonIncent, askMessageNonIncent, thankTitleNonIncent, thankMessageNonIncent;
    std::string askTitleIncent, askMessageIncent, thankTitleIncent, thankMessageIncent;
    int maxNumOfFeedbackPrompt = 1;
    OnRateUsAlertShownDelegate onRateUsAlertShownDelegate;
    OnRateUsAlertClosedDelegate onRateUsAlertClosedDelegate;
    OnRateUsTutorialClosedDelegate onRateUsTutorialClosedDelegate;
    /// The last prompt shown was the reward prompt; memory only.
    bool isIncent = false;
    /// The record cached by the model store; null before Init.
    std::shared_ptr<TzRateUsDb> db;
    /// A feedback upload routine is running.
    bool isPerformingPost = false;

    void Init() override;
    /// The full initialiser; `texts` holds the twelve texts in field order
    /// (neutral, plain five-star, reward; each ask title, ask message, thank
    /// title, thank message), the reward texts already formatted.
    void Init(std::string sku, std::string iOSAppId, std::string androidPackageName, std::string serverApiPath,
              int maxNumOfFeedbackPrompt, const std::vector<std::string>& texts);
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    /// The log line of a feedback upload's reply (a warning when it failed);
    /// the reply's text as a short escaped excerpt.
    static std::string FeedbackReplyLine(const eng::WebResult& r);
    bool IsInit() const { return m_isInit; }

    /// The prompt by the configured mode.
    void ShowRateUs();
    /// The prompt at set amounts of app time: each entry is the minutes since the previous timed prompt.
    void ShowRateUsIfConditionOk(std::vector<int> showInAppTimeMinuteList);
    void ShowAlertToFeedback();
    void ShowIOSReviewPageDirectly(const std::string& appID);
    std::shared_ptr<TzRateUsDb> LoadDb();
    void ShowRateUsByMode(const std::string& mode);
    void ShowRateUsByCondition(bool isIncent, bool isInReview);
    /// Opens the store page (the tutorial's last step).
    void __OpenAppStore();
    /// Queues a feedback text: stored now, uploaded by the routine.
    void PostFeedbackToTzServer(const std::string& comment);
    void SayThankYouOnAppResume();
    void ShowTutorial();

    // Native replies.
    void OnRateUsAlertDismissed(int buttonIndex);
    void OnFeedbackAlertDismissed(int buttonIndex);
    void OnKeyboardDone(const std::string& text);

    /// The comment as sent: its last MaxCommentChars characters (cut between
    /// characters, never inside one), or "No Comment" when empty.
    static std::string CommentToSend(const std::string& comments);

private:
    eng::Routine PostFeedbackRoutine();
    eng::Routine SayThankYouRoutine();
    eng::Routine ShowFeedbackLater();
    void StartUpload();
    void SaveDb();
    /// The telemetry record's rating rows (the instance the telemetry plugin holds).
    std::vector<RateUsData>* Rows();
    RateUsData* LastRow();
    void AddRow(const char* mode);
    bool ShowAlert(const std::string& title, const std::string& message, const std::string& negative,
                   const std::string& positive, std::function<void(int)> onDismissed);
    void _ClearData();

    bool m_isInit = false;
};
