#pragma once
// The hidden debug panel. A two-finger hold in the right quarter of the
// screen, watched only while the cocktail collection is open, shows the knob
// after 3 s; a second hold opens the panel, or first asks for the password,
// which the SDK server alone checks. The first opening builds the panel from
// the first-build handlers (the game's section, then every plugin's); every
// status a section shows clears 4 s after the last one.
//
// The password is typed in secure entry, sent once and dropped: it is never
// logged or stored, and the reply's text is not logged either. Access is
// granted only by a 2xx reply whose text is the server's success token.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzBackdoor/TzBackdoorDb.h"
#include "Technologies/TzBackdoor/TzBackdoorKnobScript.h"
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"
#include "Technologies/TzMulticast.h"
#include "platform/Math.h"
#include "platform/anim/Routine.h"
#include "platform/web/WebRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TzBackdoor final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzBackdoor";
    using BackdoorKnobPosition = ::BackdoorKnobPosition;
    using OnClickEvent = TzBackdoorPanelScript::OnClickEvent;
    using OnEndEditEvent = TzBackdoorPanelScript::OnEndEditEvent;
    using OnBackdoorAuthorizedDelegate = TzMulticast<>;
    using OnBackdoorShowDelegate = std::function<void()>;
    using OnBackdoorHideDelegate = std::function<void()>;

    static constexpr const char* kKnobGetInput = "KnobGetInput";
    static constexpr const char* kKnobTimer = "KnobTimer";
    static constexpr const char* kShowRoutine = "ShowBackdoorPanel";
    static constexpr const char* kCheckRoutine = "AuthenicateWithServer";
    static constexpr const char* kClearStatus = "ClearStatusAfterDelay";
    /// The reply text of a granted check (case and surrounding blanks aside).
    static constexpr const char* kSuccessToken = "success";
    /// Seconds a status stays.
    static constexpr float kStatusSeconds = 4;

    /// The panel instance and its view; none until the panel is first built.
    eng::Handle<eng::GameObject> backdoorPanelPrefab;
    eng::Handle<TzBackdoorPanelScript> prefabCtrl;
    /// The knob view, found or made by Init.
    eng::Handle<TzBackdoorKnobScript> knobScript;
    /// Called once, in the order of adding, when the panel is built.
    OnBackdoorAuthorizedDelegate onBackdoorAuthorizedDelegate;
    OnBackdoorShowDelegate onBackdoorShowDelegate;
    OnBackdoorHideDelegate onBackdoorHideDelegate;
    /// Seconds counted by the gesture, in whole steps.
    float knobPointTimer = 0;

    /// The cocktail collection is open. Set by the collection; while set, the
    /// gesture watcher follows it (on when it turns true, off when false).
    /// Unset: only EnableKnob and DisableKnob switch the watcher.
    static inline std::function<bool()> IsCollectionOpen;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }
    void Update() override;

    void SetKnobPosition(BackdoorKnobPosition position);
    void SetKnobTextColor(eng::Color color);
    BackdoorKnobPosition KnobPosition() const { return m_knobPosition; }
    eng::Color KnobTextColor() const { return m_knobTextColor; }

    /// Starts the gesture watcher.
    void EnableKnob();
    /// Stops the watcher and its timers and hides the knob.
    void DisableKnob();
    bool IsKnobWatching() const { return IsRoutineRunning(kKnobGetInput); }
    bool IsKnobShown() const;
    /// Shows the panel with the permission (stored, or this session's in a
    /// developer build); otherwise asks for the password.
    void TryToOpenBackdoor();
    void _OpenBackdoorWithoutAuthenication();
    void OnBackdoorPanelHide();
    void SetRemoteConfigVersion(const std::string& remoteConfigSource, int remoteConfigVersion);
    /// The record, loaded and upgraded on first use.
    TzBackdoorDb& Db();
    /// A developer build's gesture opened the panel: allowed until the app ends, never stored.
    bool SessionAllowed() const { return m_sessionAllowed; }

    // Section operations, from a first-build handler on.
    /// A spacer, then a title that opens a new section.
    void AddTitle(const std::string& label);
    void AddButton(const std::string& label, OnClickEvent onClickMethod);
    eng::Text* AddButtonAndGetText(const std::string& label, OnClickEvent onClickMethod);
    void AddInputField(const std::string& placeholderStr, const std::string& defaultText,
                       OnEndEditEvent onEndEditMethod);
    void AddSpacing();
    /// Shows the text for 4 s; nothing before the panel exists.
    void SetStatus(const std::string& text);
    /// The status line now; empty without a panel.
    std::string Status() const;

    /// Builds the panel once (first-build handlers, then the closing rows),
    /// without showing it; later calls do nothing.
    void BuildPanel();
    bool IsBuilt() const { return static_cast<bool>(prefabCtrl); }
    bool IsPanelShown() const;
    /// Section titles in order, the closing empty one left out.
    std::vector<std::string> Titles() const;
    /// Runs a row of the section titled `title` as its click (or end of editing) would.
    bool Press(const std::string& title, const std::string& label, const std::string& typed = {});

    /// Whether a reply grants access: a 2xx status and the success token.
    static bool IsGranted(int status, const std::string& body);

private:
    eng::Routine KnobGetInput();
    void GestureStep();
    void StartKnobTimer();
    void StopKnobTimers();
    eng::Routine KnobTimer();
    eng::Routine ShowBackdoorPanel();
    eng::Routine AuthenicateWithServer(std::string password);
    eng::Routine ClearStatusAfterDelay();
    void AskPassword(bool testPrefill);
    void StartCheck(std::string password);
    void ShowKnob(bool show);

    std::shared_ptr<TzBackdoorDb> m_db;
    eng::WebRequest m_request;
    BackdoorKnobPosition m_knobPosition = BackdoorKnobPosition::TopRight;
    eng::Color m_knobTextColor{1, 1, 1, 1};
    bool m_sessionAllowed = false;
    bool m_lastCollectionOpen = false;
    bool m_isInit = false;
};
