/*
 * Shows a modal card with a title, an optional message and buttons, built in code on its own
 * overlay canvas. Show stores the definition and then calls Build, which reads it to size the card
 * and place its parts from top to bottom. A button press leads to Choose, which closes the dialog
 * once and then reports the index of the button.
 */
#include "platform/native/NativeDialog.h"

#include "platform/native/CodeUi.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Shadow.h"

#include <algorithm>

namespace eng {
namespace {

// These sizes are layout units, and the message estimate and the layout in Build share them.
constexpr float kCardWidth = 880;
constexpr float kPad = 56;
constexpr float kTitleHeight = 110;
constexpr float kButtonHeight = 140;
constexpr float kGap = 28;

const Color kDim{0.06f, 0.05f, 0.08f, 0.62f};
const Color kCard = Color::Bytes(0xFF, 0xF8, 0xEE);
const Color kInk = Color::Bytes(0x3A, 0x2E, 0x39);
const Color kPositive = Color::Bytes(0xF1, 0x71, 0x45);
const Color kNegative = Color::Bytes(0xB9, 0xAD, 0xA7);

// Lines of a wrapped message, roughly: enough for the card to fit its text.
float MessageHeight(const std::string& text, float fontSize) {
    if (text.empty()) return 0;
    // Takes an average character as half the font size wide: at font size 46 the 768 units between
    // the pads hold about 33.4 characters.
    float perLine = (kCardWidth - 2 * kPad) / (fontSize * 0.5f);
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        size_t len = (end == std::string::npos ? text.size() : end) - start;
        // Rounds up to whole lines and counts an empty line as one. A length of 40 gives (40 +
        // 33.4 - 1) / 33.4, about 2.2, so 2 lines, which at font size 46 make 119.6 units.
        lines += std::max(1, static_cast<int>((static_cast<float>(len) + perLine - 1) / perLine));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * 1.3f;
}

} // namespace

NativeDialog* NativeDialog::Show(World& world, NativeDialogDef def) {
    GameObject* root = CodeUi::OverlayCanvas(world, "NativeDialog", kSortOrder);
    auto* d = root->AddComponent<NativeDialog>();
    // The definition has to be in place before Build, which takes the texts and the button count
    // from it.
    d->m_def = std::move(def);
    d->Build();
    return d;
}

std::vector<NativeDialog*> NativeDialog::OpenDialogs(const World& world) {
    std::vector<NativeDialog*> out;
    // Looking at the roots is enough because Show creates its canvas without a parent. A closed
    // dialog that is still in the world is left out.
    for (GameObject* r : world.Roots())
        if (auto* d = r->GetComponent<NativeDialog>(); d && !d->m_closed) out.push_back(d);
    return out;
}

void NativeDialog::Build() {
    GameObject* root = gameObject();
    // An image with no sprite over the whole canvas; it stays a raycast target, so it also covers
    // what lies behind the dialog for touches.
    CodeUi::AddImage(CodeUi::Fill(root, "Dim"), "", kDim);

    const float messageFont = 46;
    const float messageH = MessageHeight(m_def.message, messageFont);
    const int n = static_cast<int>(m_def.buttons.size());
    const int rows = m_def.stacked ? n : (n > 0 ? 1 : 0);
    // There is one gap fewer than rows: three stacked buttons take 3 * 140 + 2 * 28 = 476. The
    // check for zero rows avoids a negative gap.
    const float buttonsH = rows > 0 ? static_cast<float>(rows) * kButtonHeight + static_cast<float>(rows - 1) * kGap : 0;
    // Must add up to the same steps that y takes below. With one row of buttons and no message it
    // is 56 + 110 + 140 + 56 = 362.
    const float cardH = kPad + kTitleHeight + (messageH > 0 ? messageH + kGap : 0) + buttonsH + kPad;
    const float cardW = std::min(kCardWidth, Screen::ReferenceWidth() - 80);

    GameObject* card = CodeUi::Box(root, "Card", BoxDef{.size = {cardW, cardH}});
    CodeUi::AddImage(card, "ui/panel_round", kCard);
    auto* shadow = card->AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.25f};
    shadow->effectDistance = {0, -14};

    // Runs downwards from the card's top edge, so it is negative; each part is anchored to the top
    // and hangs from y.
    float y = -kPad;
    GameObject* title = CodeUi::Box(card, "Title", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                          .size = {-2 * kPad, kTitleHeight}, .anchored = {0, y}});
    CodeUi::AddText(title, TextDef{.text = m_def.title, .fontSize = 58, .color = kInk, .bold = true});
    y -= kTitleHeight;
    if (messageH > 0) {
        // Half a gap goes above the message and half below, together the one kGap counted in
        // cardH.
        y -= kGap * 0.5f;
        GameObject* msg = CodeUi::Box(card, "Message", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                              .size = {-2 * kPad, messageH}, .anchored = {0, y}});
        CodeUi::AddText(msg, TextDef{.text = m_def.message, .fontSize = messageFont, .color = kInk});
        y -= messageH + kGap * 0.5f;
    }

    const float innerW = cardW - 2 * kPad;
    for (int i = 0; i < n; ++i) {
        // Side by side the last button is the positive one, as on the phone.
        bool positive = m_def.stacked || i == n - 1;
        BoxDef box;
        if (m_def.stacked) {
            // Each further button sits 168 units lower, its height plus a gap.
            float top = y - static_cast<float>(i) * (kButtonHeight + kGap);
            box = BoxDef{.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1},
                         .size = {innerW, kButtonHeight}, .anchored = {0, top}};
        } else {
            float w = (innerW - static_cast<float>(n - 1) * kGap) / static_cast<float>(n);
            // Centre of button i, measured from the card's middle. With two buttons in an inner
            // width of 768, w is 370 and the centres lie at -199 and 199.
            float x = -innerW * 0.5f + w * 0.5f + static_cast<float>(i) * (w + kGap);
            box = BoxDef{.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1},
                         .size = {w, kButtonHeight}, .anchored = {x, y}};
        }
        GameObject* b = CodeUi::PillButton(card, "Button" + std::to_string(i), box, positive ? kPositive : kNegative,
                                           TextDef{.text = m_def.buttons[static_cast<size_t>(i)], .fontSize = 46,
                                                   .color = Color::White(), .bold = true});
        // The listener holds a handle instead of this, so a click that comes after the dialog is
        // gone does nothing.
        Handle<NativeDialog> self(this);
        b->GetComponent<Button>()->onClick.AddListener([self, i] {
            if (NativeDialog* d = self.Get()) d->Choose(i);
        });
    }
}

// Accepts one choice per dialog; a second call, or an index without a button, returns false and
// changes nothing.
bool NativeDialog::Choose(int index) {
    if (m_closed || index < 0 || index >= static_cast<int>(m_def.buttons.size())) return false;
    m_closed = true;
    // Copied out first, because the definition belongs to the component that is about to be
    // destroyed.
    auto onChoice = m_def.onChoice;
    gameObject()->SetActive(false);
    gameObject()->world()->Destroy(gameObject());
    // Called last, when the dialog is already hidden and marked closed, so the callback can open
    // another one and OpenDialogs will not list this one.
    if (onChoice) onChoice(index);
    return true;
}

} // namespace eng
