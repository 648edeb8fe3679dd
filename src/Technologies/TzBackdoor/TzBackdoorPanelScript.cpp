/*
 * Builds the panel's rows and runs their commands. Adding a row makes it from its template under
 * the list's content, records it for lookup, hands it to the current title and stacks the list
 * again; adding a title makes that one current, so call order decides the sections. Clicks, ends
 * of editing and Press share one wrapper, which shows a status and then runs the handler. A
 * toggled title has the list stacked again too.
 */
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"

#include "Technologies/TzBackdoor/TzBackdoorKnobScript.h"
#include "Technologies/TzBackdoor/TzBackdoorTemplates.h"
#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"
#include "platform/Log.h"
#include "platform/ads/AdOverlay.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

void TzBackdoorPanelScript::Awake() { referenceResolution = TzBackdoorKnobScript::ReferenceResolution(); }

float TzBackdoorPanelScript::Scale() const { return eng::Screen::kReferenceHeight / referenceResolution.y; }

void TzBackdoorPanelScript::Update() {
    eng::ScrollRect* l = list.Get();
    auto* rt = l ? l->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    // The banner sits over every canvas: rows under it could be neither read
    // nor pressed. The list hangs from its top, so only its foot moves.
    const float h = listHeightDelta - eng::AdOverlay::BottomBannerHeight();
    if (rt->sizeDelta.y != h) rt->sizeDelta.y = h;
}

void TzBackdoorPanelScript::Show() {
    if (eng::GameObject* v = view.Get()) v->SetActive(true);
    SetStatus("Open [ http://" + eng::Device::LanAddress() + ":8888 ] in Macbook");
    Relayout();
}

void TzBackdoorPanelScript::Hide() {
    if (eng::GameObject* v = view.Get()) v->SetActive(false);
    // The view is already inactive here, so IsShown is false inside the callback; hiding a hidden
    // panel runs it again.
    if (onHidden) onHidden();
}

bool TzBackdoorPanelScript::IsShown() const {
    eng::GameObject* v = view.Get();
    return v && v->activeSelf();
}

void TzBackdoorPanelScript::SetStatus(const std::string& text) {
    if (eng::Text* t = statusText.Get()) t->text = text;
}

std::string TzBackdoorPanelScript::Status() const {
    eng::Text* t = statusText.Get();
    return t ? t->text : std::string();
}

eng::GameObject* TzBackdoorPanelScript::AppendRow(const char* templateName) {
    eng::RectTransform* content = contentPanel.Get();
    if (!content) {
        eng::Log::Error("[TzBackdoorPanelScript] the panel has no list for its rows");
        return nullptr;
    }
    return TzBackdoorTemplates::Instantiate(templateName, content->gameObject());
}

void TzBackdoorPanelScript::JoinSection(eng::GameObject* row, bool hideWithoutTitle) {
    TzBackdoorTitleScript* title = m_currTitle.Get();
    // Before the first title a button or field is hidden, as no title could open it, while a
    // spacer stays visible. The hidden row is still recorded, and Press with an empty title runs
    // it.
    if (!title) {
        if (hideWithoutTitle) {
            eng::Log::Warning("[TzBackdoorPanelScript] a row was added before any title");
            row->SetActive(false);
        }
        return;
    }
    row->SetActive(false);
    title->m_objs.emplace_back(row);
}

std::function<void(const std::string&)> TzBackdoorPanelScript::Wrap(std::function<void(const std::string&)> handler) {
    // A handle rather than this, because a row's callback may outlive the panel; the command then
    // still runs, without a status.
    eng::Handle<TzBackdoorPanelScript> self(this);
    return [self, handler](const std::string& text) {
        if (TzBackdoorPanelScript* p = self.Get()) {
            p->SetStatus("");
            if (p->requestStatus) p->requestStatus("Command Sent");
            else p->SetStatus("Command Sent");
        }
        // The handler comes last so that a status it sets replaces "Command Sent".
        if (handler) handler(text);
    };
}

void TzBackdoorPanelScript::AddTitle(const std::string& label) {
    eng::GameObject* row = AppendRow("TzBackdoorTitle");
    if (!row) return;
    if (eng::Text* t = row->GetComponent<eng::Text>()) t->text = label;
    auto* title = row->GetComponent<TzBackdoorTitleScript>();
    eng::Handle<TzBackdoorPanelScript> self(this);
    title->onToggled = [self] {
        if (TzBackdoorPanelScript* p = self.Get()) p->Relayout();
    };
    m_rows.push_back(Row{.kind = Row::Kind::Title, .label = label, .object = row, .title = title});
    // The title itself joins no section, so it stays visible; rows added from here on go to it.
    m_currTitle = title;
    Relayout();
}

void TzBackdoorPanelScript::AddSpacing() {
    eng::GameObject* row = AppendRow("TzBackdoorSpacing");
    if (!row) return;
    m_rows.push_back(Row{.kind = Row::Kind::Spacing, .object = row, .title = m_currTitle});
    JoinSection(row, false);
    Relayout();
}

void TzBackdoorPanelScript::AddButton(const std::string& label, OnClickEvent onClickMethod) {
    AddButtonAndGetText(label, std::move(onClickMethod));
}

eng::Text* TzBackdoorPanelScript::AddButtonAndGetText(const std::string& label, OnClickEvent onClickMethod) {
    eng::GameObject* row = AppendRow("TzBackdoorButton");
    if (!row) return nullptr;
    eng::Text* text = row->GetComponentInChildren<eng::Text>(true);
    if (text) text->text = label;
    auto run = Wrap([handler = std::move(onClickMethod)](const std::string&) {
        if (handler) handler();
    });
    if (auto* button = row->GetComponentInChildren<eng::Button>(true))
        button->onClick.AddListener([run] { run(""); });
    m_rows.push_back(Row{.kind = Row::Kind::Button, .label = label, .object = row, .title = m_currTitle, .run = run});
    JoinSection(row, true);
    Relayout();
    return text;
}

void TzBackdoorPanelScript::AddInputField(const std::string& placeholderStr, const std::string& defaultText,
                                          OnEndEditEvent onEndEditMethod) {
    eng::GameObject* row = AppendRow("TzBackdoorInputField");
    if (!row) return;
    auto run = Wrap(std::move(onEndEditMethod));
    if (auto* input = row->GetComponentInChildren<eng::InputField>(true)) {
        // The default text goes in before the listener is added, so setting it cannot run the
        // handler.
        input->SetText(defaultText);
        if (eng::GameObject* ph = row->FindDeep("Placeholder"))
            if (auto* t = ph->GetComponent<eng::Text>()) t->text = placeholderStr;
        input->onEndEdit.AddListener([run](const std::string& text) { run(text); });
    }
    m_rows.push_back(
        Row{.kind = Row::Kind::InputField, .label = placeholderStr, .object = row, .title = m_currTitle, .run = run});
    JoinSection(row, true);
    Relayout();
}

bool TzBackdoorPanelScript::Press(const std::string& title, const std::string& label, const std::string& typed) {
    for (const Row& r : m_rows) {
        // Titles and spacers have no run and are passed over. The label compared is the one given
        // at adding, so a button relabelled through its returned text is still found by its first
        // label, while a title is matched by the text it shows now.
        if (!r.run || r.label != label) continue;
        if (!title.empty()) {
            TzBackdoorTitleScript* t = r.title.Get();
            eng::Text* tt = t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
            if (!tt || tt->text != title) continue;
        }
        // A copy, because the handler may add rows, and a growing m_rows could destroy the
        // function while it runs.
        auto run = r.run;
        run(typed);
        return true;
    }
    return false;
}

void TzBackdoorPanelScript::Relayout() {
    eng::RectTransform* content = contentPanel.Get();
    if (!content) return;
    const float gap = 4 * Scale();
    // With a gap of 4 and visible rows 40 and 50 high, the rows go to -4 and -48 and y ends at
    // -102, giving a content height of 102. With none visible the height is the gap alone.
    float y = -gap;
    for (eng::GameObject* row : content->gameObject()->Children()) {
        if (!row->activeSelf()) continue;
        auto* rt = row->GetComponent<eng::RectTransform>();
        if (!rt) continue;
        rt->SetAnchoredPosition({0, y});
        y -= rt->sizeDelta.y + gap;
    }
    content->sizeDelta.y = -y;
    // The offset is written back after the new height is set, so it is applied to the list as it
    // now stands.
    if (eng::ScrollRect* s = list.Get()) s->SetContentOffset(s->ContentOffset());
}
