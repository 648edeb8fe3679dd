/*
 * Draws the developer overlay from two sources that meet in Text(). Each frame, Update counts
 * frames for the rate and rewrites the label and its backdrop; once a second the routine begun by
 * StartRefreshing calls Refresh, which puts the memory figures into static fields. Text() only
 * reads those fields, so the memory lines show the last sample, or zeros before the first. Which
 * lines appear is decided by the switches on the TzStats component of the same object.
 */
#include "Technologies/TzStats/TzStatsOnGUI.h"

#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/World.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <malloc.h>

#include <cctype>
#include <cstdio>
#include <fstream>

namespace {
// Mid grey: both of the overlay's text colours, black and white, stand out from it.
const eng::Color kBackdrop = eng::Color::Bytes(0x80, 0x80, 0x80);

// `fmt` must take exactly one double. Output past 63 characters is cut off by snprintf.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Resident memory of this process, from the kernel's own account.
float ResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The line gives kB: "VmRSS: 20480 kB" becomes 20.0 MB. A file that does not open fails the
    // first getline and ends in the 0 below.
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return TzStatsOnGUI::RamInfo::GetNumber(line) / 1024.f;
    return 0;
}
} // namespace

std::vector<std::string> TzStatsOnGUI::RamInfo::GetMemInfoArray() {
    std::vector<std::string> lines;
    std::ifstream in(dataPath);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Everything before the first digit is skipped, a minus sign included: "MemTotal: 16384 kB" gives
// 16384.
int TzStatsOnGUI::RamInfo::GetNumber(std::string_view data) {
    size_t i = 0;
    while (i < data.size() && !std::isdigit(static_cast<unsigned char>(data[i]))) ++i;
    long long n = 0;
    for (; i < data.size() && std::isdigit(static_cast<unsigned char>(data[i])); ++i) {
        n = n * 10 + (data[i] - '0');
        // Checked after each digit, so n is at most 2147483647 before the next multiplication and
        // the long long cannot overflow. Larger numbers stop at the int maximum.
        if (n > 2147483647) return 2147483647;
    }
    return static_cast<int>(n);
}

bool TzStatsOnGUI::RamInfo::Update() {
    // GetMemInfoArray returns an empty list both for an empty file and for one that does not open;
    // this probe tells the two apart.
    std::ifstream probe(dataPath);
    if (!probe) {
        eng::Log::Warning("[TzStatsOnGUI] cannot read " + dataPath);
        return false;
    }
    for (const std::string& line : GetMemInfoArray()) {
        // The key runs to the first space and keeps its colon. Comparing it whole keeps
        // "Active(anon):" from being taken for "Active:". A key that is absent leaves its earlier
        // value in place.
        std::string key = line.substr(0, line.find(' '));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == "memtotal:") memtotal = GetNumber(line);
        else if (key == "active:") active = GetNumber(line);
    }
    return true;
}

TzStats* TzStatsOnGUI::Stats() const { return gameObject()->GetComponent<TzStats>(); }

// Builds the canvas, card and label once; later calls return while the label's handle still
// resolves. The canvas hangs under this component's object.
void TzStatsOnGUI::EnsureLabel() {
    if (m_label) return;
    eng::World* w = gameObject()->world();
    eng::GameObject* canvas = w->CreateObject("StatsOverlay", gameObject());
    canvas->AddComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->space = eng::CanvasSpace::Overlay;
    c->sortOrder = 30000;
    eng::GameObject* backdrop = w->CreateObject("Backdrop", canvas);
    auto* brt = backdrop->AddComponent<eng::RectTransform>();
    brt->SetAnchors({0, 1}, {0, 1});
    brt->pivot = {0, 1};
    // No size until Update has measured the text.
    brt->sizeDelta = {0, 0};
    brt->SetAnchoredPosition({0, 0});
    auto* card = backdrop->AddComponent<eng::Image>();
    card->color = kBackdrop;
    card->raycastTarget = false;
    eng::GameObject* label = w->CreateObject("Label", canvas);
    auto* rt = label->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {eng::Screen::ReferenceWidth(), eng::Screen::ReferenceHeight() / 2};
    rt->SetAnchoredPosition({12, -12});
    auto* t = label->AddComponent<eng::Text>();
    t->alignment = eng::TextAnchor::UpperLeft;
    t->raycastTarget = false;
    t->richText = false;
    m_canvas = eng::Handle<eng::GameObject>(canvas);
    m_label = eng::Handle<eng::Text>(t);
    m_backdrop = eng::Handle<eng::RectTransform>(brt);
}

void TzStatsOnGUI::OnEnable() {
    // Only a size of 0 is replaced, so a size set beforehand stays. A screen 1080 pixels wide
    // gives 27.
    if (fontSizePixels == 0) fontSizePixels = eng::Screen::Width() / 40;
    EnsureLabel();
    if (auto* c = m_canvas.Get()) c->SetActive(true);
}

void TzStatsOnGUI::OnDisable() {
    if (auto* c = m_canvas.Get()) c->SetActive(false);
}

void TzStatsOnGUI::Update() {
    TzStats* stats = Stats();
    if (stats && stats->canShowFps) {
        ++m_FrameUpdate;
        float now = static_cast<float>(eng::Time::unscaledTime());
        float elapsed = now - m_LastUpdateShowTime;
        // The small tolerance lets a window that rounding left a hair under the limit close now
        // instead of a frame later. Six frames in 0.1 s give 60.
        if (elapsed >= m_UpdateShowDeltaTime - 1e-6f) {
            m_FPS = elapsed > 0 ? m_FrameUpdate / elapsed : 0;
            m_FrameUpdate = 0;
            m_LastUpdateShowTime = now;
        }
    }
    if (auto* t = m_label.Get()) {
        t->text = Text();
        t->color = textColor;
        float ppu = eng::Screen::PixelsPerUnit();
        // The size is set in screen pixels but the label wants canvas units: 27 pixels at 1.5
        // pixels per unit give 18. A scale that is not positive falls back to 20.
        t->fontSize = ppu > 0 ? fontSizePixels / ppu : 20;
        if (auto* card = m_backdrop.Get()) {
            const eng::Vec2 size = t->text.empty() ? eng::Vec2{} : eng::SceneRenderer::MeasureText(*t, 0);
            // The 24 is the label's 12-unit inset on both sides, so 200 x 60 of text gets a 224 x
            // 84 card. Empty text shrinks the card to nothing, which hides it when both switches
            // are off.
            card->sizeDelta = t->text.empty() ? eng::Vec2{} : eng::Vec2{size.x + 24, size.y + 24};
        }
    }
}

std::string TzStatsOnGUI::Text() const {
    TzStats* stats = Stats();
    std::string out;
    // Zero-padded to four characters, so 9.5 is shown as "09.5".
    if (stats && stats->canShowFps) out += "FPS: " + Format("%04.1f", m_FPS) + "\n";
    if (stats && stats->canShowMemory) {
        int total = RamInfo::memtotal, active = RamInfo::active;
        if (!out.empty()) out += "\n";
        out += "全部記憶體：" + std::to_string(total / 1000) + " MB\n";
        out += "已用記憶體：" + std::to_string(active / 1000) + " MB\n";
        // Subtracted in kB before the division cuts off the remainder, so this can differ by one
        // from the two lines above: 2000 and 1500 kB show as 2, 1 and 0.
        out += "可用記憶體：" + std::to_string((total - active) / 1000) + " MB\n";
        // No total (an unreadable file) reads as 0.0 rather than a division by zero.
        double rate = total > 0 ? static_cast<double>(active) / total * 100.0 : 0.0;
        out += "記憶體使用率：" + Format("%.1f", rate) + " %\n";
        out += "\nMemory Usage :\n";
        out += "Heap in use: " + Format("%.2f", ScriptMemUsage) + " MB\n";
        out += "Process memory: " + Format("%.2f", EngineMemUsage) + " MB";
    }
    return out;
}

void TzStatsOnGUI::Refresh() {
    struct mallinfo2 mi = mallinfo2();
    // uordblks counts bytes in ordinary heap blocks; blocks that malloc maps separately are not in
    // it. Both process figures are set before the system file is read, so they stay current when
    // that read fails.
    ScriptMemUsage = static_cast<float>(mi.uordblks) / 1048576.f;
    EngineMemUsage = ResidentMegabytes();
    if (!RamInfo::Update()) return;
    if (RamInfo::memtotal <= 0) eng::Log::Warning("[TzStatsOnGUI] no MemTotal in " + RamInfo::dataPath);
}

// Never finishes by itself; StopRefreshing ends it. The first sample comes before the first wait,
// and the wait runs on real time, so a changed game time scale does not affect it.
eng::Routine TzStatsOnGUI::RefreshEverySecond() {
    for (;;) {
        Refresh();
        co_await eng::WaitRealtime(1.0f);
    }
}

void TzStatsOnGUI::StartRefreshing() {
    // On an inactive object nothing is started, so activate the object first. The routine name
    // must match the one in StopRefreshing.
    if (gameObject()->activeInHierarchy()) StartRoutine("Refresh", RefreshEverySecond());
}
void TzStatsOnGUI::StopRefreshing() { StopRoutine("Refresh"); }
