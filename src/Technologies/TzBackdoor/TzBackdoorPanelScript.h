#pragma once
// The debug panel view: one scrolling list of rows (titles, buttons, input
// fields, spacers) made from their templates in call order, a status line and
// a close control. Every row after a title belongs to that title's section and
// starts hidden; hidden rows take no room in the list.
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Canvas;
class RectTransform;
class ScrollRect;
class Text;
} // namespace eng
class TzBackdoorTitleScript;

class TzBackdoorPanelScript final : public eng::Behaviour {
public:
    using OnClickEvent = std::function<void()>;
    using OnEndEditEvent = std::function<void(const std::string& str)>;

    /// One row as added, for lookups by section and label.
    struct Row {
        enum class Kind { Title, Button, InputField, Spacing };
        Kind kind = Kind::Button;
        std::string label;
        eng::Handle<eng::GameObject> object;
        /// the title of its section; none before the first title
        eng::Handle<TzBackdoorTitleScript> title;
        /// the wrapper a click or the end of editing runs
        std::function<void(const std::string&)> run;
    };

    // Set by the panel template.
    eng::Handle<eng::Canvas> canvas;
    eng::Handle<eng::RectTransform> contentPanel;
    eng::Handle<eng::GameObject> view;
    eng::Handle<eng::Text> statusText;
    eng::Handle<eng::ScrollRect> list;
    /// The list's height less the card's, layout units; a banner shown at the
    /// bottom edge takes its height off as well.
    float listHeightDelta = 0;
    /// The title of the current section; none until the first title.
    eng::Handle<TzBackdoorTitleScript> m_currTitle;
    /// The canvas scaler's reference resolution, set at creation.
    eng::Vec2 referenceResolution{640, 1136};

    /// Set by the plugin: shows a status with the plugin's clearing ("Command Sent").
    std::function<void(const std::string&)> requestStatus;
    /// Set by the plugin: runs after every Hide (the plugin's hide delegate).
    std::function<void()> onHidden;

    void Awake() override;
    /// Keeps the list's last rows above a banner shown at the bottom edge.
    void Update() override;

    /// Shows the panel; the status line shows the LAN console's address.
    void Show();
    void Hide();
    bool IsShown() const;

    void AddTitle(const std::string& label);
    void AddSpacing();
    void AddButton(const std::string& label, OnClickEvent onClickMethod);
    /// The same, returning the button's label for relabelling.
    eng::Text* AddButtonAndGetText(const std::string& label, OnClickEvent onClickMethod);
    void AddInputField(const std::string& placeholderStr, const std::string& defaultText,
                       OnEndEditEvent onEndEditMethod);
    void SetStatus(const std::string& text);
    std::string Status() const;

    const std::vector<Row>& Rows() const { return m_rows; }
    /// Runs the first row of that kind and label in the section titled `title`
    /// (any section when empty) as its click would; false when there is none.
    bool Press(const std::string& title, const std::string& label, const std::string& typed = {});
    /// Stacks the visible rows from the top and sizes the list to them.
    void Relayout();
    /// Layout units per reference unit.
    float Scale() const;

private:
    eng::GameObject* AppendRow(const char* templateName);
    void JoinSection(eng::GameObject* row, bool hideWithoutTitle);
    std::function<void(const std::string&)> Wrap(std::function<void(const std::string&)> handler);

    std::vector<Row> m_rows;
};
