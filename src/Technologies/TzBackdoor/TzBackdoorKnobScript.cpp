/*
 * Writes the knob's version label, sizes the knob's box to that text and pins the box to a chosen
 * edge or corner. Changing the text ends in a new fit, and a fit or a move puts the label back
 * over the box. Lengths are reference units multiplied by a factor taken from the orientation.
 * Showing the view fits the box again and starts a routine that later hides the label text while
 * the knob itself stays. The handles come from the template, and a null one skips its step.
 */
#include "Technologies/TzBackdoor/TzBackdoorKnobScript.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzPlatform.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

// Where the engine's name and version would read in the editor.
constexpr const char* kEngineText = "Tamblo engine (device build, not the editor)";

// The line break leads the text, so a platform with neither number adds no empty line to the
// label.
std::string BuildNumberLine() {
    if (TzPlatform::IsAndroid) return "\nAndroid Build Number: " + std::to_string(TzKey::AndroidBuildNumber);
    if (TzPlatform::IsIOS) return "\nIOS Build Number: " + std::to_string(TzKey::IOSBuildNumber);
    return "";
}

std::string DevMark() { return TzKey::IsDevMode ? "[IN DEV] :" : ""; }

} // namespace

eng::Vec2 TzBackdoorKnobScript::ReferenceResolution() {
    return TzKey::IsPortrait ? eng::Vec2{640, 1136} : eng::Vec2{1136, 640};
}

std::string TzBackdoorKnobScript::CreationLabel() {
    return DevMark() + kEngineText + ", App v" + TzKey::AppVersion + "\n" + TechMgr::EngineVersionString() +
           BuildNumberLine();
}

std::string TzBackdoorKnobScript::RemoteConfigLabel(const std::string& remoteConfigSource, int remoteConfigVersion) {
    return DevMark() + kEngineText + ", App v" + TzKey::AppVersion + ",\n" + TechMgr::EngineVersionString() +
           ", Config " + remoteConfigSource + "-v" + std::to_string(remoteConfigVersion) + BuildNumberLine();
}

void TzBackdoorKnobScript::Awake() {
    referenceResolution = ReferenceResolution();
    if (eng::Text* t = text.Get()) t->text = CreationLabel();
    FitToLabel();
}

// Landscape divides by 640 and portrait by 1136, so the landscape factor is 1.775 times the
// portrait one.
float TzBackdoorKnobScript::LayoutPerReference() const { return eng::Screen::kReferenceHeight / referenceResolution.y; }

void TzBackdoorKnobScript::FitToLabel() {
    eng::Text* t = text.Get();
    eng::RectTransform* rt = knobButton.Get();
    if (!t || !rt) return;
    const float k = LayoutPerReference();
    // The label's lines are long: the knob grows to them, up to the screen's
    // width, and wraps only past that.
    const float room = eng::Screen::ReferenceWidth() - 2 * kInset * k;
    const float pad = 2 * kLabelPadding * k + 4;
    // Measuring with the padding already taken off keeps the padded box within the room. If the
    // width comes back as 0, the box keeps its former size.
    const eng::Vec2 size = eng::SceneRenderer::MeasureText(*t, room - pad);
    if (size.x > 0) rt->sizeDelta = {std::min(room, size.x + pad), size.y + pad};
    PlaceLabel();
}

void TzBackdoorKnobScript::PlaceLabel() {
    // A child keeps the place it was given in its parent's box: once the knob
    // has moved its pivot to a corner or changed size, the label is put back
    // over it.
    eng::Text* t = text.Get();
    if (auto* label = t ? t->gameObject()->GetComponent<eng::RectTransform>() : nullptr) label->SetAnchoredPosition({0, 0});
}

void TzBackdoorKnobScript::SetViewPanelPosition(BackdoorKnobPosition knobPosition) {
    eng::Vec2 point{0, 0};
    std::optional<eng::TextAnchor> align;
    // The point serves as both anchor and pivot, so the box grows away from its edge when the
    // label gets longer. A value outside the list leaves the point at bottom left and the text's
    // alignment unchanged.
    switch (knobPosition) {
    case BackdoorKnobPosition::TopRight: point = {1, 1}, align = eng::TextAnchor::MiddleRight; break;
    case BackdoorKnobPosition::TopMiddle: point = {0.5f, 1}, align = eng::TextAnchor::MiddleCenter; break;
    case BackdoorKnobPosition::TopLeft: point = {0, 1}, align = eng::TextAnchor::MiddleLeft; break;
    case BackdoorKnobPosition::BottomRight: point = {1, 0}, align = eng::TextAnchor::MiddleRight; break;
    case BackdoorKnobPosition::BottomMiddle: point = {0.5f, 0}, align = eng::TextAnchor::MiddleCenter; break;
    case BackdoorKnobPosition::BottomLeft: point = {0, 0}, align = eng::TextAnchor::MiddleLeft; break;
    default: break;
    }
    position = knobPosition;
    if (eng::RectTransform* rt = knobButton.Get()) {
        rt->pivot = point;
        rt->SetAnchors(point, point);
        // A small inset from the screen's edge, toward its centre.
        float inset = kInset * LayoutPerReference();
        // TopRight gives (0.5 - 1) * 2 * inset, which is -inset on both axes, so the box moves
        // left and down; a middle position gives 0 in x.
        rt->SetAnchoredPosition({(0.5f - point.x) * 2 * inset, (0.5f - point.y) * 2 * inset});
    }
    if (eng::Text* t = text.Get(); t && align) t->alignment = *align;
    PlaceLabel();
}

void TzBackdoorKnobScript::SetTextColor(eng::Color color) {
    if (eng::Text* t = text.Get()) t->color = color;
}

void TzBackdoorKnobScript::SetViewActive(bool active) {
    eng::GameObject* view = viewPanel.Get();
    if (!view) return;
    view->SetActive(active);
    if (active) FitToLabel();
    // A show during a running countdown doesn't restart it: hidden and shown again after 4 s, the
    // label has 6 s left.
    if (active && !IsRoutineRunning(kHideTextRoutine)) StartRoutine(kHideTextRoutine, HideKnobButtonText());
}

bool TzBackdoorKnobScript::IsViewActive() const {
    eng::GameObject* view = viewPanel.Get();
    return view && view->activeSelf();
}

eng::Routine TzBackdoorKnobScript::HideKnobButtonText() {
    if (eng::Text* t = text.Get()) t->gameObject()->SetActive(true);
    co_await eng::WaitSeconds(kTextSeconds);
    // The handle is asked again because the label may have been destroyed during the wait.
    if (eng::Text* t = text.Get()) t->gameObject()->SetActive(false);
}

bool TzBackdoorKnobScript::IsLabelVisible() const {
    eng::Text* t = text.Get();
    return t && t->gameObject()->activeInHierarchy();
}

void TzBackdoorKnobScript::AddText(const std::string& addedText) {
    if (eng::Text* t = text.Get()) t->text += addedText;
    FitToLabel();
}

void TzBackdoorKnobScript::SetRemoteConfigVersion(const std::string& remoteConfigSource, int remoteConfigVersion) {
    // This replaces the whole label, so text appended earlier by AddText is lost.
    if (eng::Text* t = text.Get()) t->text = RemoteConfigLabel(remoteConfigSource, remoteConfigVersion);
    FitToLabel();
}

std::string TzBackdoorKnobScript::Label() const {
    eng::Text* t = text.Get();
    return t ? t->text : std::string();
}
