#pragma once
// The hidden debug panel, as far as the host and the plugins' sections need
// it: the knob settings, the first-build handlers, and the section rows that
// plugins add (a title, then buttons and spacers that belong to it). The panel
// view, the gesture and the password check come with the panel itself.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzMulticast.h"
#include "platform/Math.h"

#include <functional>
#include <string>
#include <vector>

class TzBackdoor final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzBackdoor";
    enum class BackdoorKnobPosition { TopRight, TopLeft, BottomRight, BottomLeft };
    using OnClickEvent = std::function<void()>;
    using OnBackdoorAuthorizedDelegate = TzMulticast<>;

    struct Row {
        enum class Kind { Title, Button, Spacing };
        Kind kind = Kind::Button;
        std::string label;
        OnClickEvent onClick;
        int section = -1; ///< index of the title row this row belongs to; -1 before any title
    };

    /// Invoked, in the order of adding, when the panel builds its content for the first time.
    OnBackdoorAuthorizedDelegate onBackdoorAuthorizedDelegate;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    void SetKnobPosition(BackdoorKnobPosition position) { m_knobPosition = position; }
    void SetKnobTextColor(eng::Color color) { m_knobTextColor = color; }
    BackdoorKnobPosition KnobPosition() const { return m_knobPosition; }
    eng::Color KnobTextColor() const { return m_knobTextColor; }

    /// Builds the content once: runs the first-build handlers; later calls do nothing.
    void BuildPanel();
    bool IsBuilt() const { return m_built; }

    /// A spacer and a section title; later rows belong to that section.
    void AddTitle(const std::string& label);
    void AddButton(const std::string& label, OnClickEvent onClickMethod);
    void AddSpacing();
    /// The status line ("Command Sent" before a button's handler runs).
    void SetStatus(const std::string& text) { m_status = text; }
    const std::string& Status() const { return m_status; }

    const std::vector<Row>& Rows() const { return m_rows; }
    /// Titles in the order added: the order of the sections.
    std::vector<std::string> Titles() const;
    /// Presses the first button of that label in the section titled `title`; false when none.
    bool Press(const std::string& title, const std::string& label);

private:
    std::vector<Row> m_rows;
    int m_currentSection = -1;
    std::string m_status;
    BackdoorKnobPosition m_knobPosition = BackdoorKnobPosition::TopRight;
    eng::Color m_knobTextColor{1, 1, 1, 1};
    bool m_built = false;
    bool m_isInit = false;
};
