#include "Technologies/TzBackdoor/TzBackdoor.h"

void TzBackdoor::Init() {
    m_isInit = true;
    LogInfo("[TzBackdoor] Init");
}

void TzBackdoor::_RegisterBackdoor() {
    AddTitle("[ TzBackdoor ]");
    AddButton("Enable/Disable Logs", [this] {
        LogEnabled(!LogEnabled());
        SetStatus(std::string("Backdoor Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

void TzBackdoor::BuildPanel() {
    if (m_built) return;
    m_built = true;
    onBackdoorAuthorizedDelegate.Invoke();
}

void TzBackdoor::AddTitle(const std::string& label) {
    AddSpacing();
    m_rows.push_back(Row{.kind = Row::Kind::Title, .label = label});
    m_currentSection = static_cast<int>(m_rows.size()) - 1;
}

void TzBackdoor::AddButton(const std::string& label, OnClickEvent onClickMethod) {
    m_rows.push_back(Row{.kind = Row::Kind::Button, .label = label, .onClick = std::move(onClickMethod),
                         .section = m_currentSection});
}

void TzBackdoor::AddSpacing() { m_rows.push_back(Row{.kind = Row::Kind::Spacing, .section = m_currentSection}); }

std::vector<std::string> TzBackdoor::Titles() const {
    std::vector<std::string> out;
    for (const Row& r : m_rows)
        if (r.kind == Row::Kind::Title) out.push_back(r.label);
    return out;
}

bool TzBackdoor::Press(const std::string& title, const std::string& label) {
    for (const Row& r : m_rows) {
        if (r.kind != Row::Kind::Button || r.label != label) continue;
        if (!title.empty() && (r.section < 0 || m_rows[static_cast<size_t>(r.section)].label != title)) continue;
        SetStatus("Command Sent");
        OnClickEvent handler = r.onClick;
        if (handler) handler();
        return true;
    }
    return false;
}
