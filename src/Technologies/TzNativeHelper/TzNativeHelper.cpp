/*
 * Bridges game code and the phone's native side: calls go out through m_jo and m_jo_v2, which stay
 * null in the editor, and replies come back as text through OnNativeMessage. A request leaves a
 * trace that its reply is matched against: an entry in Alerts, or the isAppStoreOpened flag. Work
 * tied to the frame, such as screenshots, sharing and alert callbacks, runs in routines that first
 * wait for the end of the frame. Init has to run before native calls have an effect, and package
 * names are checked before they reach a link or a native call.
 */
#include "Technologies/TzNativeHelper/TzNativeHelper.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzTechUtil.h"
#include "platform/Log.h"
#include "platform/native/NativeHelper.h"
#include "platform/native/NativeHelperV2.h"
#include "platform/native/NativeKeyboard.h"
#include "platform/storage/Files.h"
#include "platform/web/Web.h"

#include <charconv>
#include <filesystem>

namespace {
// The name under which the keyboard watcher runs; OpenKeyboard stops and starts it by this name,
// so both calls must use the same one.
constexpr const char* kKeyboardRoutine = "OnOpenKeyboard";
constexpr const char* kShareMessage = "Think you can do better? Download Grellwick 2! #Games";
} // namespace

TzNativeHelper::TzNativeHelper()
    : captureScreen([](const std::string& png) { return eng::NativeHelper::CaptureScreen(png); }) {}

TzNativeHelper::~TzNativeHelper() = default;

// The flag is set even in the editor, where both helpers stay null and callers have to test them.
// A repeated call keeps the existing helpers. The name given to NativeHelperV2 is
// "~TzNativeHelper", the object the native side addresses its replies to.
void TzNativeHelper::Init() {
    m_isInit = true;
    if (TzPlatform::IsEditor) return;
    if (!m_jo) m_jo = std::make_unique<eng::NativeHelper>();
    if (!m_jo_v2) m_jo_v2 = std::make_unique<eng::NativeHelperV2>(std::string("~") + ClassName);
}

std::string TzNativeHelper::screenshotFilePath() {
    return (eng::Files::PersistentDataPath() / "Screenshot.png").string();
}

// Cuts the name at each dot and checks one part per turn. "com.a1.b_2" passes with three parts;
// "game" fails for having one part, "a..b" for an empty part and "a.1b" because a part starts with
// a digit.
bool TzNativeHelper::IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t end = name.find('.', start);
        // Without a further dot the length is npos, so the last part takes the rest of the name.
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Catches a leading, doubled or trailing dot, and must come before part[0] is read. In
        // "a.b." the last start equals the size, which substr accepts and answers with an empty
        // part.
        if (part.empty()) return false;
        // Plain ASCII ranges keep the result independent of the locale and refuse bytes of
        // accented letters.
        auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (!letter(part[0])) return false;
        for (char c : part)
            if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
        ++parts;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts >= 2;
}

// ---- Replies from the native side -----------------------------------------

void TzNativeHelper::OnNativeMessage(std::string_view method, const std::string& text) {
    // The names must match the native side's spelling exactly; a message with another name is
    // logged and dropped.
    if (method == "OnAlertDismissed") OnAlertDismissed(text);
    else if (method == "OnViralSurveyDismissed") OnViralSurveyDismissed(text);
    else if (method == "OnAppStoreClose") OnAppStoreClose(text);
    else eng::Log::Warning("[TzNativeHelper] unknown native message " + std::string(method));
}

// ---- Alerts -----------------------------------------------------------------

void TzNativeHelper::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& positiveButtonTitle,
                               OnAlertDismissedDelegate onAlertDismissedDelegate) {
    // The one-button form is the full form with an empty negative title.
    ShowAlert(title, message, "", positiveButtonTitle, std::move(onAlertDismissedDelegate));
}

// Each call gets the next index, which travels to the native side and comes back in the reply, so
// several alerts can be open and still find their own callbacks.
void TzNativeHelper::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& negativeButtonTitle, const std::string& positiveButtonTitle,
                               OnAlertDismissedDelegate onAlertDismissedDelegate) {
    ++alertIdx;
    // The entry is stored before the native call so that a reply finds it however soon it comes.
    Alerts.push_back(Alert{.AlertIdx = alertIdx, .del = std::move(onAlertDismissedDelegate)});
    eng::Log::Info("ShowAlert alertIdx " + std::to_string(alertIdx));
    if (TzPlatform::IsEditor || !m_jo_v2) return;
    m_jo_v2->ShowAlert(title, message, negativeButtonTitle, positiveButtonTitle, alertIdx);
}

// The text holds the button first and the alert second: "{1,3}" means button 1 of the alert with
// AlertIdx 3. A reply for an unknown index falls through the loop without effect.
void TzNativeHelper::OnAlertDismissed(const std::string& text) {
    eng::Log::Info("OnAlertDismissed " + text);
    std::optional<std::vector<int>> numbers = TzTechUtil::ConvertStringtoIntArray(text);
    // Unreadable text or fewer than two numbers is dropped silently; numbers after the second are
    // ignored.
    if (!numbers || numbers->size() < 2) return;
    int button = (*numbers)[0];
    int idx = (*numbers)[1];
    for (Alert& a : Alerts) {
        if (a.AlertIdx != idx) continue;
        // An alert without a callback ends here, so its answered and ButtonIndex keep their
        // initial values.
        if (!a.del) return;
        // The native side may repeat a reply; the player answered once.
        if (a.answered) {
            eng::Log::Warning("[TzNativeHelper] a second reply for alert " + std::to_string(idx) + " was ignored");
            return;
        }
        // Marked before the routine starts, because the callback waits for the end of the frame
        // and a repeated reply may come in between.
        a.answered = true;
        a.ButtonIndex = button;
        StartRoutine(CallAlertDelegate(a.del, button));
        return;
    }
}

// The delegate is taken by value so that the suspended routine owns its copy. A callback that
// shows another alert grows Alerts and may move its elements, which would otherwise take the
// running function away.
eng::Routine TzNativeHelper::CallAlertDelegate(OnAlertDismissedDelegate del, int buttonIndex) {
    co_await eng::EndOfFrame();
    del(buttonIndex);
}

// ---- Survey -----------------------------------------------------------------

void TzNativeHelper::ShowViralSurvey() {
    if (TzPlatform::IsEditor) return;
    int* score = ViralSurveyScore ? ViralSurveyScore() : nullptr;
    // -1 stands for unanswered. Once OnViralSurveyDismissed has stored a score from 1 to 5, the
    // survey is not offered here again.
    if (!score || *score != -1) return;
    TzStats* stats = TechMgr::Stats();
    // The limit itself is excluded: at 600 seconds nothing is shown, at 601 the survey appears.
    if (!stats || stats->AccumAppTimeInSeconds() <= 600) return;
    __ShowViralSurvey();
}

void TzNativeHelper::__ShowViralSurvey() {
    if (TzPlatform::IsEditor || !m_jo_v2) return;
    m_jo_v2->ShowViralSurvey("Quick Survey : Will you recommend to your friend?", "1 - Least likely", "2", "3", "4",
                             "5 - Most likely");
}

// Turns the 0-based choice into a score from 1 to 5: "3" stores 4. The parse must use up the whole
// text, so "3x" and an empty text are refused and the score stays as it was.
void TzNativeHelper::OnViralSurveyDismissed(const std::string& text) {
    int index = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (ec != std::errc() || end != text.data() + text.size()) {
        eng::Log::Warning("[TzNativeHelper] survey reply is not a number: " + text);
        return;
    }
    // The survey has five buttons, so 0 to 4 are valid. Without the lower bound a reply of -2
    // would be stored as -1 and read as unanswered.
    if (index < 0 || index > 4) {
        eng::Log::Warning("[TzNativeHelper] survey reply out of range: " + text);
        return;
    }
    // The record is looked up again, since it may have gone between showing the survey and the
    // answer.
    int* score = ViralSurveyScore ? ViralSurveyScore() : nullptr;
    if (!score) {
        eng::Log::Warning("[TzNativeHelper] survey reply without a telemetry record");
        return;
    }
    *score = index + 1;
    if (TzKey::EnableTechLogs) eng::Log::Info("viralSurveyScore : " + std::to_string(*score));
}

// ---- Store page ---------------------------------------------------------------

void TzNativeHelper::OpenDeviceAppStore(const std::string& appleAppId, const std::string& androidPackageName) {
    (void)appleAppId;
    // The name may come from a downloaded configuration: never let it shape the link.
    if (!IsPackageName(androidPackageName)) {
        eng::Log::Warning("[TzNativeHelper] OpenDeviceAppStore: not a package name: " + androidPackageName);
        return;
    }
    // The editor opens the web page and leaves isAppStoreOpened alone, so no return callback
    // follows.
    if (TzPlatform::IsEditor) {
        eng::NativeHelper::OpenUrl(eng::NativeHelper::StoreWebPage(androidPackageName));
        return;
    }
    // Set before leaving the app, because OnInAppAppStoreClosed ignores a return that finds the
    // flag clear.
    isAppStoreOpened = true;
    eng::NativeHelper::OpenUrl("market://details?id=" + androidPackageName);
}

// A false pauseStatus means the app is active again; that return is taken as the end of the store
// visit if one was open.
void TzNativeHelper::_OnApplicationPause(bool pauseStatus) {
    if (!m_isInit || pauseStatus || TzPlatform::IsEditor) return;
    OnInAppAppStoreClosed();
}

void TzNativeHelper::OnAppStoreClose(const std::string& text) {
    (void)text;
    OnInAppAppStoreClosed();
}

// Both the app's resume and the native message "OnAppStoreClose" lead here. Whichever comes first
// clears the flag, and the other then returns at once, so one visit gives one callback.
void TzNativeHelper::OnInAppAppStoreClosed() {
    if (!isAppStoreOpened) return;
    LogInfo("<<<<< [CALLBACK] TzNativeAppStore.OnInAppAppStoreClosed() called received");
    // Cleared before the callback, so that a callback which opens the store again keeps its newly
    // set flag.
    isAppStoreOpened = false;
    if (onAppStoreCloseDelegate) onAppStoreCloseDelegate();
}

// ---- Other apps -----------------------------------------------------------------

bool TzNativeHelper::DetectApp(const std::string& iOSDeepLink, const std::string& androidPackageName) {
    if (TzPlatform::IsEditor) return false;
    // Both names must be given, although the lookup below uses just the package name.
    if (iOSDeepLink.empty() || androidPackageName.empty()) {
        LogInfo("[ TzDeepLink ] DetectApp() :: Unable to detect game. iOSDeepLink or androidPackageName is null.");
        return false;
    }
    if (!IsPackageName(androidPackageName)) {
        eng::Log::Warning("[TzNativeHelper] DetectApp: not a package name: " + androidPackageName);
        return false;
    }
    // Before Init there is no helper and the answer is false, the same as for an app that is not
    // installed.
    return m_jo && m_jo->DetectGame(androidPackageName);
}

// Unlike DetectApp, this accepts an empty deep link; the package name alone decides.
void TzNativeHelper::OpenApp(const std::string& iOSDeepLink, const std::string& androidPackageName) {
    (void)iOSDeepLink;
    if (TzPlatform::IsEditor) return;
    if (!IsPackageName(androidPackageName)) {
        eng::Log::Warning("[TzNativeHelper] OpenApp: not a package name: " + androidPackageName);
        return;
    }
    if (m_jo) m_jo->OpenGame(androidPackageName);
}

bool TzNativeHelper::ExcludeFilePathFromICloudBackup(const std::string& filePath) {
    (void)filePath;
    return false;
}

// ---- Keyboard -----------------------------------------------------------------

void TzNativeHelper::OpenKeyboard(const std::string& text, OnKeyboardDoneEvent onKeyboardDoneEvent,
                                  TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                  bool secure, bool alert, const std::string& textPlaceholder) {
    m_onKeyboardDoneEvent = std::move(onKeyboardDoneEvent);
    // The layout is passed as its position in the enum, Default as 0 and URL as 3, so reordering
    // the enumerators changes what the native keyboard receives. The assignment also lets go of
    // any earlier keyboard.
    m_keyboard = eng::NativeKeyboard::Open(eng::KeyboardDef{.text = text,
                                                            .type = static_cast<int>(keyboardType),
                                                            .autocorrection = autocorrection,
                                                            .multiline = multiline,
                                                            .secure = secure,
                                                            .alert = alert,
                                                            .placeholder = textPlaceholder});
    // One watcher: the replaced keyboard's routine would see the new keyboard too.
    StopRoutine(kKeyboardRoutine);
    StartRoutine(kKeyboardRoutine, OnOpenKeyboard());
}

// Looks at the keyboard once per frame until it is done, then hands over the final text and ends.
eng::Routine TzNativeHelper::OnOpenKeyboard() {
    while (true) {
        if (!m_keyboard) co_return;
        if (m_keyboard->done()) {
            // The text is copied out first, because the reset may destroy the keyboard that holds
            // it.
            std::string text = m_keyboard->text();
            m_keyboard.reset();
            // With no callback the routine waits one more frame and then ends at the null test
            // above.
            if (m_onKeyboardDoneEvent) {
                // The callback is moved to a local and the member emptied before the call, so a
                // callback that opens the next keyboard does not have its new callback wiped
                // afterwards.
                OnKeyboardDoneEvent done = std::move(m_onKeyboardDoneEvent);
                m_onKeyboardDoneEvent = nullptr;
                done(text);
                co_return;
            }
        }
        co_await eng::EndOfFrame();
    }
}

// ---- Screenshots and sharing -----------------------------------------------------

void TzNativeHelper::TakeScreenshot() { StartRoutine(TakeScreenshotRoutine()); }

// TakeScreenshotImplement does not wait for the frame to be finished, so whoever awaits it has to
// do so first, as here and in ShareWithLastScreenshotRoutine.
eng::Routine TzNativeHelper::TakeScreenshotRoutine() {
    co_await eng::EndOfFrame();
    co_await TakeScreenshotImplement();
}

eng::Routine TzNativeHelper::TakeScreenshotImplement() {
    std::string path = screenshotFilePath();
    // A failed capture is logged and the routine goes on; when sharing follows, ShareCustomImage
    // checks for the file itself.
    if (!captureScreen || !captureScreen(path)) eng::Log::Warning("[TzNativeHelper] the screenshot was not taken");
    LogInfo("TzNativeHelper TakeScreenshotImplement screenshotFilePath " + path);
    co_await eng::NextFrame();
}

void TzNativeHelper::ShareWithLastScreenshot(std::optional<std::string> message, std::optional<std::string> link) {
    StartRoutine(ShareWithLastScreenshotRoutine(std::move(message), std::move(link), false));
}

void TzNativeHelper::TakeScreenshotAndShare(std::optional<std::string> message, std::optional<std::string> link) {
    StartRoutine(ShareWithLastScreenshotRoutine(std::move(message), std::move(link), true));
}

// With always set a new picture is taken in any case; otherwise an existing file is reused. The
// strings are taken by value because the routine outlives the call that started it.
eng::Routine TzNativeHelper::ShareWithLastScreenshotRoutine(std::optional<std::string> message,
                                                            std::optional<std::string> link, bool always) {
    co_await eng::EndOfFrame();
    if (always || !std::filesystem::exists(screenshotFilePath())) co_await TakeScreenshotImplement();
    ShareCustomImage(std::move(message), std::move(link), screenshotFilePath());
}

// True means that the share was started, not that it finished: the native call comes later, in
// ShareCustomImageRoutine.
bool TzNativeHelper::ShareCustomImage(std::optional<std::string> message, std::optional<std::string> link,
                                      const std::string& imageFilePath) {
    std::error_code ec;
    // The error_code form makes an unreadable path count as missing instead of throwing. A folder
    // is refused too.
    if (!std::filesystem::is_regular_file(imageFilePath, ec)) {
        if (LogEnabled()) eng::Log::Error("Image file not found: " + imageFilePath + ", Share Terminated");
        return false;
    }
    // An absent message stops the share, while an empty text is still a message and goes through.
    if (!message) {
        if (LogEnabled()) eng::Log::Error("No message found,  Share Terminated");
        return false;
    }
    StartRoutine(ShareCustomImageRoutine(std::move(*message), std::move(link), imageFilePath));
    return true;
}

eng::Routine TzNativeHelper::ShareCustomImageRoutine(std::string message, std::optional<std::string> link,
                                                     std::string path) {
    co_await eng::EndOfFrame();
    // An absent link reaches the native side as an empty text. In the editor the routine just
    // waits out its frames.
    if (!TzPlatform::IsEditor && m_jo) m_jo->ShareCustomImage(message, link.value_or(""), path);
    co_await eng::NextFrame();
}

// ---- Device id ----------------------------------------------------------------

std::string TzNativeHelper::GetUniqueDeviceID() { return eng::NativeHelper::AndroidId(); }

// ---- Debug section ----------------------------------------------------------------

void TzNativeHelper::ShowSampleAlert() {
    const std::string no = "No, thanks", yes = "\xE2\x98\x85Let's do it!\xE2\x98\x85";
    // The callbacks run after this method has returned, so the titles are captured by value.
    // Button 0 is the negative one: tapping it makes the second alert say "You tap the [ No,
    // thanks ] button", and the third reports the second in the same way.
    ShowAlert("Title", "This is a sample message \xE2\x98\x85", no, yes, [this, no, yes](int b) {
        ShowAlert("Alert Callback 1", "You tap the [ " + (b == 0 ? no : yes) + " ] button", "No", "Yes", [this](int b2) {
            ShowAlert("Alert Callback 2", std::string("You tap the [ ") + (b2 == 0 ? "No" : "Yes") + " ] button", "OK",
                      nullptr);
        });
    });
}

// The buttons keep this and the backdoor pointer, so both objects must live as long as the buttons
// can be pressed.
void TzNativeHelper::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzNativeHelper ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzNativeHelper Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddSpacing();
    b->AddButton("Show Alert", [this] { ShowSampleAlert(); });
    b->AddButton("Show Viral Alert", [this] { __ShowViralSurvey(); });
    b->AddSpacing();
    b->AddButton("Take Screenshot", [this, b] {
        TakeScreenshot();
        b->SetStatus("Screenshot Taken");
    });
    b->AddButton("Share", [this, b] {
        ShareWithLastScreenshot(kShareMessage, kShareLink);
        b->SetStatus("Shared");
    });
    b->AddButton("Take Screenshot & Share", [this, b] {
        TakeScreenshotAndShare(kShareMessage, kShareLink);
        b->SetStatus("Screenshot Taken and Shared");
    });
    b->AddSpacing();
    // The buttons below this point open or query other apps or need the native keyboard, so the
    // editor does not get them.
    if (TzPlatform::IsEditor) return;
    b->AddButton("Open Device AppStore", [this] {
        OpenDeviceAppStore("", TzKey::AppVersion == "1.0" ? "com.vardune.drevik" : TzKey::BundleID);
    });
    b->AddButton("Deeplink Test", [] {
        // The scheme is encoded because characters such as ":" or "&" could otherwise break up the
        // page's query.
        eng::NativeHelper::OpenUrl(std::string(kDeepLinkTestPage) + "?deeplink=" + eng::Web::UrlEncode(TzKey::DeepLinkScheme));
    });
    b->AddButton("Detect App Installed (Grell2)", [this, b] {
        bool installed = DetectApp("grell2sd", "com.vardune.drevik");
        b->SetStatus(std::string("Grell2 installed: [ ") + (installed ? "Yes" : "No") + " ]");
    });
    b->AddButton("Open App (Grell2)", [this] { OpenApp("grell2sd", "com.vardune.drevik"); });
    b->AddSpacing();
    b->AddButton("Show Keyboard", [this] {
        OpenKeyboard("Prefilled Text",
                     [this](const std::string& text) {
                         LogInfo("<<<<< [CALLBACK] TzNativeHelperSample :: OnKeyboardDone callback received\nText=[" +
                                 text + "]\n\n");
                     },
                     TouchScreenKeyboardType::Default, true, false, false, false, "");
    });
    b->AddSpacing();
    b->AddButton("Print Unique Device ID", [this] { eng::Log::Info("Unique Device ID = " + GetUniqueDeviceID()); });
    b->AddSpacing();
}
