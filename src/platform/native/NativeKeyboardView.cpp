/*
 * Connects an open keyboard to the screen: Show builds the bar, then each Update passes input to
 * the keyboard and redraws the label from its state. The view shares ownership of the keyboard, so
 * the text stays readable to other holders after the bar is destroyed. The label and bar are held
 * as handles and checked before each use.
 */
#include "platform/native/NativeKeyboardView.h"

#include "platform/ads/AdOverlay.h"
#include "platform/input/Input.h"
#include "platform/native/CodeUi.h"
#include "platform/native/NativeKeyboard.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {
const Color kBar = Color::Bytes(0x3A, 0x2E, 0x39, 0xF2);
const Color kTextInk = Color::Bytes(0xFF, 0xF8, 0xEE);
const Color kHint = Color::Bytes(0xB9, 0xAD, 0xA7);
} // namespace

NativeKeyboardView* NativeKeyboardView::Show(World& world, std::shared_ptr<NativeKeyboard> keyboard) {
    GameObject* root = CodeUi::OverlayCanvas(world, "NativeKeyboard", kSortOrder);
    auto* view = root->AddComponent<NativeKeyboardView>();
    view->m_keyboard = std::move(keyboard);
    // Of the 220 units of height, the text takes 14 to 134 from the bottom and the hint 136 to
    // 206, so the two lines do not overlap.
    GameObject* bar = CodeUi::Box(root, "Bar", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                                      .size = {0, 220}, .anchored = {0, 0}});
    CodeUi::AddImage(bar, "", kBar);
    view->m_bar = bar->GetComponent<RectTransform>();
    GameObject* hint = CodeUi::Box(bar, "Hint", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                       .size = {-80, 70}, .anchored = {0, -14}});
    CodeUi::AddText(hint, TextDef{.text = "Type, then Enter", .fontSize = 34, .color = kHint,
                                  .alignment = TextAnchor::MiddleLeft});
    GameObject* label = CodeUi::Box(bar, "Text", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                                        .size = {-80, 120}, .anchored = {0, 14}});
    view->m_label = CodeUi::AddText(label, TextDef{.text = "", .fontSize = 52, .color = kTextInk,
                                                   .alignment = TextAnchor::MiddleLeft, .wrap = false});
    // Fills and places the bar at once, so it is right before its first Update.
    view->Refresh();
    view->KeepClearOfBanner();
    return view;
}

void NativeKeyboardView::KeepClearOfBanner() {
    // A banner is drawn over every canvas: the entry line sits on top of it.
    if (RectTransform* bar = m_bar.Get()) bar->SetAnchoredPosition({0, AdOverlay::BottomBannerHeight()});
}

void NativeKeyboardView::Update() {
    if (m_keyboard && !m_keyboard->done()) {
        m_keyboard->Feed(Input::TextEvents());
        // Runs after Feed, so text typed in this frame is kept, and an Enter in the same frame
        // still ends as Done.
        if (Input::BackPressed()) m_keyboard->Cancel();
    }
    // Checked again rather than as an else, since the lines above may just have ended the
    // keyboard. It also removes the bar of a keyboard cancelled elsewhere, for instance by opening
    // another one.
    if (!m_keyboard || m_keyboard->done()) {
        gameObject()->world()->Destroy(gameObject());
        return;
    }
    Refresh();
    KeepClearOfBanner();
}

void NativeKeyboardView::Refresh() {
    Text* label = m_label.Get();
    if (!label || !m_keyboard) return;
    std::string shown = m_keyboard->Shown();
    bool empty = shown.empty();
    // The bar stands for the cursor and is never part of the stored text: a secure "abc" shows as
    // "***|". The placeholder appears without it.
    label->text = empty ? m_keyboard->Def().placeholder : shown + "|";
    label->color = empty ? kHint : kTextInk;
    // Typed markup must appear as plain characters.
    label->richText = false;
}

} // namespace eng
