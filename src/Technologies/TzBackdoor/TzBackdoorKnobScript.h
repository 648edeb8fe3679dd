#pragma once
// The debug panel's knob: a small version label in a corner or at an edge of
// the screen. Showing the knob shows its label for 10 s.
#include "platform/Math.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace eng {
class Canvas;
class RectTransform;
class Text;
} // namespace eng

/// Where the knob sits.
enum class BackdoorKnobPosition { TopRight = 0, TopMiddle = 1, TopLeft = 2, BottomRight = 3, BottomMiddle = 4, BottomLeft = 5 };

class TzBackdoorKnobScript final : public eng::Behaviour {
public:
    static constexpr const char* kHideTextRoutine = "HideKnobButtonText";
    /// How long the label stays after the knob is shown, seconds.
    static constexpr float kTextSeconds = 10;
    /// Reference units: the knob's distance from its screen edges, and the
    /// label's from the knob's.
    static constexpr float kInset = 12;
    static constexpr float kLabelPadding = 6;

    // Set by the knob template.
    eng::Handle<eng::Text> text;
    eng::Handle<eng::RectTransform> knobButton;
    eng::Handle<eng::GameObject> viewPanel;
    eng::Handle<eng::Canvas> canvas;
    /// The canvas scaler's reference resolution, set at creation: 640 x 1136 in portrait, else 1136 x 640.
    eng::Vec2 referenceResolution{640, 1136};
    /// The position last placed.
    BackdoorKnobPosition position = BackdoorKnobPosition::BottomLeft;

    void Awake() override;

    void SetViewPanelPosition(BackdoorKnobPosition knobPosition);
    void SetTextColor(eng::Color color);
    /// Shows (and starts the label's 10 s) or hides the knob.
    void SetViewActive(bool active);
    bool IsViewActive() const;
    void AddText(const std::string& addedText);
    void SetRemoteConfigVersion(const std::string& remoteConfigSource, int remoteConfigVersion);
    /// The label as it reads now.
    std::string Label() const;
    bool IsLabelVisible() const;

    /// The label at creation, and with a configuration's source and version.
    static std::string CreationLabel();
    static std::string RemoteConfigLabel(const std::string& remoteConfigSource, int remoteConfigVersion);
    static eng::Vec2 ReferenceResolution();

    /// Sizes the knob to its whole label (when a renderer can measure it).
    void FitToLabel();

private:
    float LayoutPerReference() const;
    void PlaceLabel();
    eng::Routine HideKnobButtonText();
};
