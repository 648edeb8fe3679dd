#include "Technologies/TzBackdoor/TzBackdoor.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoorTemplates.h"
#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/web/Web.h"

#include <algorithm>
#include <cctype>

namespace {

// Text of nothing but white space gives an empty string, as the two ends meet. The cast matters:
// isspace is undefined for negative char values.
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

} // namespace

// ---- Start-up and knob ---------------------------------------------------------

void TzBackdoor::Init() {
    // Set before the knob is looked up, so it stays true when none is found. knobScript is then
    // empty and the knob methods do nothing.
    m_isInit = true;
    eng::World* world = gameObject()->world();
    eng::GameObject* knob = world->Find("TzBackdoorKnob");
    // A knob already placed in the scene wins; the template is the fallback. The script may sit on
    // the object itself or on a child.
    if (!knob) knob = TzBackdoorTemplates::Instantiate("TzBackdoorKnob", gameObject());
    TzBackdoorKnobScript* script = nullptr;
    if (knob) {
        script = knob->GetComponent<TzBackdoorKnobScript>();
        if (!script) script = knob->GetComponentInChildren<TzBackdoorKnobScript>(true);
    }
    if (!script) {
        eng::Log::Error("TzBackdoor Init() failed.\nPlace the knob template Technologies/TzBackdoor/TzBackdoorKnob in "
                        "the game scene (bottom of the settings screen).\nTo open backdoor, rub against the App "
                        "Version Text for 20 seconds.");
        return;
    }
    knobScript = script;
    // The knob starts hidden and takes the stored position and colour, so values given to the
    // setters before Init are not lost.
    script->SetViewActive(false);
    script->SetViewPanelPosition(m_knobPosition);
    script->SetTextColor(m_knobTextColor);
}

// Stores the value for Init and also passes it to a knob that already exists, so it may be called
// before or after Init.
void TzBackdoor::SetKnobPosition(BackdoorKnobPosition position) {
    m_knobPosition = position;
    if (TzBackdoorKnobScript* k = knobScript.Get()) k->SetViewPanelPosition(position);
}

void TzBackdoor::SetKnobTextColor(eng::Color color) {
    m_knobTextColor = color;
    if (TzBackdoorKnobScript* k = knobScript.Get()) {
        k->SetTextColor(color);
        if (eng::Text* t = k->text.Get()) t->color = color;
    }
}

void TzBackdoor::SetRemoteConfigVersion(const std::string& remoteConfigSource, int remoteConfigVersion) {
    if (TzBackdoorKnobScript* k = knobScript.Get()) k->SetRemoteConfigVersion(remoteConfigSource, remoteConfigVersion);
}

bool TzBackdoor::IsKnobShown() const {
    TzBackdoorKnobScript* k = knobScript.Get();
    return k && k->IsViewActive();
}

void TzBackdoor::ShowKnob(bool show) {
    if (TzBackdoorKnobScript* k = knobScript.Get()) k->SetViewActive(show);
}

// Polls the callback each frame and acts only when the answer changes. Without a callback the
// gesture is never switched on from here.
void TzBackdoor::Update() {
    if (!IsCollectionOpen) return;
    bool open = IsCollectionOpen();
    if (open == m_lastCollectionOpen) return;
    m_lastCollectionOpen = open;
    if (open) EnableKnob();
    else DisableKnob();
}

void TzBackdoor::EnableKnob() {
    if (IsRoutineRunning(kKnobGetInput)) return;
    StartRoutine(kKnobGetInput, KnobGetInput());
}

void TzBackdoor::DisableKnob() {
    // The gesture loop stops first, so it cannot start a new hold timer after the old one is
    // stopped.
    StopRoutine(kKnobGetInput);
    StopKnobTimers();
    ShowKnob(false);
}

// ---- Gesture --------------------------------------------------------------------

eng::Routine TzBackdoor::KnobGetInput() {
    // Has no end of its own; it runs once a frame until DisableKnob stops it.
    while (true) {
        GestureStep();
        co_await eng::NextFrame();
    }
}

void TzBackdoor::GestureStep() {
    if (TzPlatform::IsEditor) {
        if (eng::Input::KeyDown("B")) {
            // One tick later the count is 3, and KnobTimer's editor branch needs only 1, so the
            // key acts after about a second.
            knobPointTimer = 2;
            StartKnobTimer();
        }
        return;
    }
    if (eng::Input::touchCount() < 2) return;
    // Both fingers must land in the right quarter of the screen. On a width of 1000 the edge is
    // 750: x = 750 is refused, 751 accepted.
    const float edge = 0.75f * static_cast<float>(eng::Screen::Width());
    eng::Touch first = eng::Input::GetTouch(0), second = eng::Input::GetTouch(1);
    for (const eng::Touch& t : {first, second}) {
        // Lifting either finger breaks the hold: the timer stops and the count returns to zero.
        if (t.phase == eng::TouchPhase::Ended) {
            StopKnobTimers();
            knobPointTimer = 0;
            return;
        }
        if (t.phase == eng::TouchPhase::Began) {
            // Tests both fingers even if just one has landed now, since the other may already rest
            // outside the area. Later movement is not tested, only the moment of landing.
            if (first.position.x <= edge || second.position.x <= edge) {
                StopKnobTimers();
                knobPointTimer = 0;
                return;
            }
            // Two fingers landing together are one hold: one timer.
            StartKnobTimer();
        }
    }
}

void TzBackdoor::StartKnobTimer() {
    if (IsRoutineRunning(kKnobTimer)) return;
    StartRoutine(kKnobTimer, KnobTimer());
}

// Stops the routine but leaves knobPointTimer as it is; GestureStep zeroes the count itself where
// a hold is broken.
void TzBackdoor::StopKnobTimers() { StopRoutine(kKnobTimer); }

// Adds one to the count each second until the hold is long enough, acts once and ends. A further
// action needs a new timer.
eng::Routine TzBackdoor::KnobTimer() {
    while (true) {
        co_await eng::WaitSeconds(1);
        knobPointTimer += 1;
        // Here a single second is enough, and each hold toggles the knob: shown with the panel, or
        // hidden.
        if (TzKey::IsDevMode || TzPlatform::IsEditor) {
            if (knobPointTimer < 1) continue;
            knobPointTimer = 0;
            if (IsKnobShown()) {
                ShowKnob(false);
            } else {
                ShowKnob(true);
                // A developer build skips the password for this run only.
                m_sessionAllowed = true;
                StartRoutine(kShowRoutine, ShowBackdoorPanel());
            }
            co_return;
        }
        // From 0 the hold takes three seconds. The count is then left at 2, so the next timer
        // would need only one, unless a lifted finger has put it back to 0 in between.
        if (knobPointTimer < 3) continue;
        knobPointTimer = 2;
        // The first full hold only reveals the knob; a hold with the knob already showing goes on
        // to the permission check.
        if (IsKnobShown()) TryToOpenBackdoor();
        else ShowKnob(true);
        co_return;
    }
}

// ---- Password check ----------------------------------------------------------------

void TzBackdoor::TryToOpenBackdoor() {
    // Either the stored permission or the one for this run opens the panel without asking.
    if (Db().backdoorAllowed || m_sessionAllowed) {
        StartRoutine(kShowRoutine, ShowBackdoorPanel());
        return;
    }
    AskPassword(false);
}

void TzBackdoor::AskPassword(bool testPrefill) {
    TzNativeHelper* native = TechMgr::NativeHelper();
    if (!native) {
        eng::Log::Warning("[TzBackdoor] no native bridge to ask for the password");
        return;
    }
    std::string prefill = testPrefill && TzPlatform::IsEditor ? TzKey::BackdoorTestPassword() : std::string();
    // The keyboard may answer after this object is gone, so the callback holds a handle and looks
    // it up first.
    eng::Handle<TzBackdoor> self(this);
    native->OpenKeyboard(
        prefill,
        [self, testPrefill](const std::string& text) {
            TzBackdoor* b = self.Get();
            if (!b) return;
            // The test button sends whatever was entered, even nothing. The normal path drops an
            // empty text, so no request is made for it.
            if (testPrefill) {
                b->StartCheck(text);
                return;
            }
            if (!text.empty()) b->StartCheck(text);
        },
        TzNativeHelper::TouchScreenKeyboardType::Default, false, false, true, false, "");
}

// Keeps one check at a time: the waiting routine is stopped and its request cancelled before the
// new one starts. This is why the request is held in a member.
void TzBackdoor::StartCheck(std::string password) {
    StopRoutine(kCheckRoutine);
    m_request.Cancel();
    StartRoutine(kCheckRoutine, AuthenicateWithServer(std::move(password)));
}

// Needs a 2xx status and a body that is the token and nothing more. Case and outer white space are
// ignored, so kSuccessToken must be lower case: "  ABC" would match a token "abc", "abc!" would
// not.
bool TzBackdoor::IsGranted(int status, const std::string& body) {
    if (status < 200 || status >= 300) return false;
    std::string t = Trimmed(body);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == kSuccessToken;
}

eng::Routine TzBackdoor::AuthenicateWithServer(std::string password) {
    LogInfo("In TzBackdoor.AuthenicateWithServer () :: Check password with TZSERVER ... [ START ]");
    // The key goes nowhere the SDK base was refused for (offline address then).
    const std::string url = TzKey::SdkBaseRefused ? std::string("/backdoor/authenticate")
                                                  : eng::Web::ServerUrl("server.sdkBase", "/backdoor/authenticate");
    LogInfo(eng::Web::LogName(url));
    m_request = eng::Web::PostForm(url, {{"password", password}}, {{"api_key", TzKey::TzServerApiKey()}});
    // Sent: nothing here keeps it.
    std::fill(password.begin(), password.end(), '\0');
    password.clear();
    eng::WebRequest req = m_request;
    co_await req.Wait();
    const eng::WebResult result = req.Result();
    m_request = eng::WebRequest();

    // An answer is a reply with its status, an HTTP error included; anything
    // else (no connection, a cut reply, a timeout) is the transport's.
    bool answered = result.IsOk() || result.error.rfind("HTTP ", 0) == 0;
    if (!answered) {
        if (LogEnabled()) eng::Log::Warning("In TzBackdoor.AuthenicateWithTzServer - " + result.error);
        co_return;
    }
    bool granted = IsGranted(result.status, result.body);
    if (granted) {
        Db().backdoorAllowed = true;
        if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzBackdoorDb>();
    } else if (TzBackdoorKnobScript* k = knobScript.Get()) {
        k->AddText(result.body.find("password failed") != std::string::npos ? " ~" : " x");
        k->SetViewActive(false);
    }
    // The reply's text stays out of the log: only what it meant.
    LogInfo("In TzBackdoor.AuthenicateWithServer () :: Check password with TZSERVER ... SUCCESS [ DONE ], Server "
            "Response: HTTP " + std::to_string(result.status) + (granted ? ", granted" : ", refused"));
    if (Db().backdoorAllowed) StartRoutine(kShowRoutine, ShowBackdoorPanel());
}

// ---- Record ------------------------------------------------------------------

TzBackdoorDb& TzBackdoor::Db() {
    if (m_db) return *m_db;
    TzDatastore* store = TechMgr::Datastore();
    if (!store) {
        eng::Log::Warning("[TzBackdoor] no model store: the permission is kept for this run only");
        m_db = std::make_shared<TzBackdoorDb>();
        return *m_db;
    }
    m_db = store->GetModel<TzBackdoorDb>();
    // The schema version is this program's, whatever the store holds for it.
    m_db->AppDbSchemaVersion = TzBackdoorDb{}.AppDbSchemaVersion;
    if (m_db->dbSchemaVersion > m_db->AppDbSchemaVersion)
        eng::Log::Warning("[TzBackdoor] stored record version " + std::to_string(m_db->dbSchemaVersion) +
                          " is newer than this program's " + std::to_string(m_db->AppDbSchemaVersion) +
                          "; no migration");
    while (m_db->dbSchemaVersion < m_db->AppDbSchemaVersion) {
        if (m_db->dbSchemaVersion == 0 && store->Prefs().GetInt("backdoorAllowed", 0) != 0) m_db->backdoorAllowed = true;
        ++m_db->dbSchemaVersion;
        store->SaveModelToDisk<TzBackdoorDb>();
    }
    return *m_db;
}

// ---- Panel ----------------------------------------------------------------------

void TzBackdoor::BuildPanel() {
    // Keeps a living panel from being built twice, which would repeat its rows.
    if (prefabCtrl) return;
    eng::GameObject* panel = TzBackdoorTemplates::Instantiate("TzBackdoorPanel", gameObject());
    if (!panel) return;
    backdoorPanelPrefab = panel;
    auto* view = panel->GetComponent<TzBackdoorPanelScript>();
    // Set before the delegate below is invoked: AddTitle, AddButton and the rest write through
    // this handle, and rows added without it would be lost.
    prefabCtrl = view;
    eng::Handle<TzBackdoor> self(this);
    view->requestStatus = [self](const std::string& text) {
        if (TzBackdoor* b = self.Get()) b->SetStatus(text);
    };
    view->onHidden = [self] {
        if (TzBackdoor* b = self.Get(); b && b->onBackdoorHideDelegate) b->onBackdoorHideDelegate();
    };
    onBackdoorAuthorizedDelegate.Invoke();
    // Blank space after the rows added so far. Titles() leaves out the empty title.
    AddTitle("");
    for (int i = 0; i < 10; ++i) AddSpacing();
}

eng::Routine TzBackdoor::ShowBackdoorPanel() {
    // Building comes first so that the show delegate already finds a panel to fill; the panel is
    // made visible after that.
    BuildPanel();
    if (onBackdoorShowDelegate) onBackdoorShowDelegate();
    if (TzBackdoorPanelScript* p = prefabCtrl.Get()) p->Show();
    if (TzStats* stats = TechMgr::Stats(); stats && stats->db()) {
        stats->db()->hasOpenedBackdoor = true;
        if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzStatsDb>();
    }
    // Nothing follows this wait, but without a co_await or co_return the function would not be a
    // coroutine.
    co_await eng::NextFrame();
}

// Consults neither the record nor the password, and stores no permission.
void TzBackdoor::_OpenBackdoorWithoutAuthenication() { StartRoutine(kShowRoutine, ShowBackdoorPanel()); }

void TzBackdoor::OnBackdoorPanelHide() {
    if (onBackdoorHideDelegate) onBackdoorHideDelegate();
}

bool TzBackdoor::IsPanelShown() const {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    return p && p->IsShown();
}

// Puts a space above each title to set the sections apart. Without a panel the call is dropped,
// not kept for later.
void TzBackdoor::AddTitle(const std::string& label) {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    if (!p) return;
    p->AddSpacing();
    p->AddTitle(label);
}

void TzBackdoor::AddButton(const std::string& label, OnClickEvent onClickMethod) {
    if (TzBackdoorPanelScript* p = prefabCtrl.Get()) p->AddButton(label, std::move(onClickMethod));
}

eng::Text* TzBackdoor::AddButtonAndGetText(const std::string& label, OnClickEvent onClickMethod) {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    // Null when there is no panel, so callers must test the result.
    return p ? p->AddButtonAndGetText(label, std::move(onClickMethod)) : nullptr;
}

void TzBackdoor::AddInputField(const std::string& placeholderStr, const std::string& defaultText,
                               OnEndEditEvent onEndEditMethod) {
    if (TzBackdoorPanelScript* p = prefabCtrl.Get()) p->AddInputField(placeholderStr, defaultText, std::move(onEndEditMethod));
}

void TzBackdoor::AddSpacing() {
    if (TzBackdoorPanelScript* p = prefabCtrl.Get()) p->AddSpacing();
}

void TzBackdoor::SetStatus(const std::string& text) {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    if (!p) return;
    p->SetStatus(text);
    // Restarts the clearing delay for each message; otherwise the timer of an earlier one would
    // wipe the new text too soon.
    StopRoutine(kClearStatus);
    StartRoutine(kClearStatus, ClearStatusAfterDelay());
}

eng::Routine TzBackdoor::ClearStatusAfterDelay() {
    co_await eng::WaitSeconds(kStatusSeconds);
    if (TzBackdoorPanelScript* p = prefabCtrl.Get()) p->SetStatus("");
}

std::string TzBackdoor::Status() const {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    return p ? p->Status() : std::string();
}

// Gives the non-empty titles in row order, or an empty list when there is no panel.
std::vector<std::string> TzBackdoor::Titles() const {
    std::vector<std::string> out;
    if (TzBackdoorPanelScript* p = prefabCtrl.Get())
        for (const auto& r : p->Rows())
            if (r.kind == TzBackdoorPanelScript::Row::Kind::Title && !r.label.empty()) out.push_back(r.label);
    return out;
}

bool TzBackdoor::Press(const std::string& title, const std::string& label, const std::string& typed) {
    TzBackdoorPanelScript* p = prefabCtrl.Get();
    // False also when no panel exists, so a caller cannot tell that from a press the panel turned
    // down.
    return p && p->Press(title, label, typed);
}

// ---- Own section ------------------------------------------------------------------

void TzBackdoor::_RegisterBackdoor() {
    AddTitle("[ TzBackdoor ]");
    AddButton("Enable/Disable Logs", [this] {
        LogEnabled(!LogEnabled());
        SetStatus(std::string("Backdoor Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    // The true asks for the test variant: in the editor the keyboard opens with the test password
    // filled in, elsewhere it opens empty.
    AddButton("backdoor api test", [this] { AskPassword(true); });
    AddSpacing();
}
