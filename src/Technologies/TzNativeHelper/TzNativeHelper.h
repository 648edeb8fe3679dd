#pragma once
// The native bridge: alerts with a per-alert callback, the recommendation
// survey, the on-screen keyboard, screenshots and image sharing, detecting and
// launching another app, the store page with a callback on return, and the
// device id. The native side answers with messages to this plugin's object
// "~TzNativeHelper": "OnAlertDismissed" ("{button,alert}"),
// "OnViralSurveyDismissed" (the 0-based choice) and "OnAppStoreClose".
// On the desktop the native classes are the stand-ins of platform/native.
#include "Technologies/BasePlugin.h"
#include "platform/anim/Routine.h"
#include "platform/native/NativeReceiver.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class NativeHelper;
class NativeHelperV2;
class NativeKeyboard;
} // namespace eng

class TzNativeHelper final : public BasePlugin, public eng::NativeReceiver {
public:
    static constexpr const char* ClassName = "TzNativeHelper";
    using OnAlertDismissedDelegate = std::function<void(int buttonIndex)>;
    using OnAppStoreCloseDelegate = std::function<void()>;
    using OnKeyboardDoneEvent = std::function<void(const std::string& text)>;
    /// The phone keyboard's layouts; passed on unchanged.
    enum class TouchScreenKeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad,
                                         NamePhonePad, EmailAddress };

    /// One shown alert.
    struct Alert {
        int AlertIdx = 0;
        /// may be empty
        OnAlertDismissedDelegate del;
        /// set when the reply arrives
        int ButtonIndex = 0;
        /// a reply was taken: a repeated reply runs nothing more
        bool answered = false;
    };

    TzNativeHelper();
    ~TzNativeHelper() override;

    /// Index given to the most recent alert; the first alert gets 1.
    int alertIdx = 0;
    /// Every alert shown since start, in order; never shrinks.
    std::vector<Alert> Alerts;
    /// The store page was opened and the player has not come back yet.
    bool isAppStoreOpened = false;
    /// Called once when the app comes back from the store page.
    OnAppStoreCloseDelegate onAppStoreCloseDelegate;
    /// Writes a PNG of the screen to a path; the app's screen capture unless replaced (tests).
    std::function<bool(const std::string& png)> captureScreen;

    /// The telemetry record's survey answer (-1 = never answered), set by the
    /// telemetry plugin while it has its record; empty or null: no record, no survey.
    static inline std::function<int*()> ViralSurveyScore;

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }
    void OnNativeMessage(std::string_view method, const std::string& text) override;

    void ShowAlert(const std::string& title, const std::string& message, const std::string& positiveButtonTitle,
                   OnAlertDismissedDelegate onAlertDismissedDelegate);
    void ShowAlert(const std::string& title, const std::string& message, const std::string& negativeButtonTitle,
                   const std::string& positiveButtonTitle, OnAlertDismissedDelegate onAlertDismissedDelegate);
    /// Shown only until answered, and only after more than 600 s of app time.
    void ShowViralSurvey();
    /// The same without the guard (debug section).
    void __ShowViralSurvey();
    /// The store page of a package; the first argument is not used on this platform.
    void OpenDeviceAppStore(const std::string& appleAppId, const std::string& androidPackageName);
    bool DetectApp(const std::string& iOSDeepLink, const std::string& androidPackageName);
    void OpenApp(const std::string& iOSDeepLink, const std::string& androidPackageName);
    /// Nothing to do on this platform: false.
    bool ExcludeFilePathFromICloudBackup(const std::string& filePath);
    /// Opens the keyboard; its final text reaches the callback once. A second
    /// call before the first is done replaces keyboard and callback.
    void OpenKeyboard(const std::string& text, OnKeyboardDoneEvent onKeyboardDoneEvent,
                      TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                      bool alert, const std::string& textPlaceholder);
    /// A PNG of the screen into screenshotFilePath() at the end of the frame.
    void TakeScreenshot();
    /// Shares the screenshot file, taking one first when there is none.
    void ShareWithLastScreenshot(std::optional<std::string> message, std::optional<std::string> link);
    void TakeScreenshotAndShare(std::optional<std::string> message, std::optional<std::string> link);
    /// Shares an existing image at the end of the frame; false (nothing shared)
    /// for a missing file or no message.
    bool ShareCustomImage(std::optional<std::string> message, std::optional<std::string> link,
                          const std::string& imageFilePath);
    std::string GetUniqueDeviceID();

    // The native side's replies.
    void OnAlertDismissed(const std::string& text);
    void OnViralSurveyDismissed(const std::string& text);
    void OnAppStoreClose(const std::string& text);

    /// The data folder followed by "/Screenshot.png".
    static std::string screenshotFilePath();
    /// Android's package-name form: two or more dot-separated parts, each a
    /// letter followed by letters, digits or '_'.
    static bool IsPackageName(std::string_view name);
    /// The debug share's link and the deep-link test page.
    static constexpr const char* kShareLink = "https://vardune.example/go/grell2";
    static constexpr const char* kDeepLinkTestPage = "https://vardune.example/testdeeplink.html";

    bool IsInit() const { return m_isInit; }

private:
    void OnInAppAppStoreClosed();
    eng::Routine CallAlertDelegate(OnAlertDismissedDelegate del, int buttonIndex);
    eng::Routine OnOpenKeyboard();
    eng::Routine TakeScreenshotRoutine();
    eng::Routine TakeScreenshotImplement();
    eng::Routine ShareWithLastScreenshotRoutine(std::optional<std::string> message, std::optional<std::string> link,
                                                bool always);
    eng::Routine ShareCustomImageRoutine(std::string message, std::optional<std::string> link, std::string path);
    void ShowSampleAlert();

    OnKeyboardDoneEvent m_onKeyboardDoneEvent;
    std::shared_ptr<eng::NativeKeyboard> m_keyboard;
    std::unique_ptr<eng::NativeHelper> m_jo;
    std::unique_ptr<eng::NativeHelperV2> m_jo_v2;
    bool m_isInit = false;
};
