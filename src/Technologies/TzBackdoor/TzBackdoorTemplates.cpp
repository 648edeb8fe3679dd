/*
 * Builds the debug knob, the panel and its rows in code, choosing the builder by template name.
 * Lengths are written in reference units and multiplied by one scale. The knob and panel builders
 * make a canvas, put the view script on its root and fill the script's handles, then leave the
 * view inactive until the script shows it. The row builders return a box without its text; the
 * panel script writes that and attaches handlers, finding the parts by component type or object
 * name. Titles and the close button get their click listeners here.
 */
#include "Technologies/TzBackdoor/TzBackdoorTemplates.h"

#include "Technologies/TzBackdoor/TzBackdoorKnobScript.h"
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"
#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"
#include "platform/Log.h"
#include "platform/native/CodeUi.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

using eng::BoxDef;
using eng::CodeUi;
using eng::Color;
using eng::GameObject;
using eng::TextDef;

namespace {

// One flat look: ink on cream, the bar's orange for actions.
const Color kInk = Color::Bytes(0x3A, 0x2E, 0x39);
const Color kCream = Color::Bytes(0xFF, 0xF8, 0xEE);
const Color kSand = Color::Bytes(0xF3, 0xE6, 0xD3);
const Color kAction = Color::Bytes(0xF1, 0x71, 0x45);
const Color kMuted = Color::Bytes(0x8C, 0x7E, 0x80);
const Color kDim{0.06f, 0.05f, 0.08f, 0.72f};
// The last byte is alpha: 0xD8 is 216 of 255, so the knob is about 85% opaque.
const Color kKnob = Color::Bytes(0xFF, 0xFF, 0xFF, 0xD8);

// The two view scripts compute the same factor from their own referenceResolution; if they
// differed, the sizes built here would not match the gaps, insets and padding applied later.
float Scale() { return eng::Screen::kReferenceHeight / TzBackdoorKnobScript::ReferenceResolution().y; }

// A row spans the list's width less a margin; the panel view places it.
GameObject* RowBox(GameObject* parent, const char* name, float height) {
    // The anchors stretch the width, so -24 means 24 units less than the list, 12 on each side. In
    // height both anchors are equal, which makes the size the row's real height, the value
    // Relayout reads to stack rows.
    const float k = Scale();
    return CodeUi::Box(parent, name, BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                            .size = {-24 * k, height * k}});
}

GameObject* Knob(GameObject* parent, eng::World& world) {
    const float k = Scale();
    GameObject* root = CodeUi::OverlayCanvas(world, "TzBackdoorKnob", TzBackdoorTemplates::kKnobSortOrder, parent);
    auto* script = root->AddComponent<TzBackdoorKnobScript>();
    script->canvas = root->GetComponent<eng::Canvas>();
    GameObject* view = CodeUi::Fill(root, "ViewPanel");
    // A starting size, kept until FitToLabel has measured a label.
    GameObject* button = CodeUi::Box(view, "KnobButton", BoxDef{.size = {300 * k, 62 * k}});
    CodeUi::AddImage(button, "", kKnob);
    button->AddComponent<eng::Button>();
    // The inset equals the padding FitToLabel adds around the text; changing one alone would leave
    // the label too little or too much room.
    GameObject* label = CodeUi::Fill(button, "Text", TzBackdoorKnobScript::kLabelPadding * k);
    script->text = CodeUi::AddText(label, TextDef{.fontSize = 16 * k, .color = kInk, .alignment = eng::TextAnchor::MiddleRight});
    script->knobButton = button->GetComponent<eng::RectTransform>();
    script->viewPanel = view;
    // The view goes inactive and not the root, so the script on the root stays active to run its
    // label routine.
    view->SetActive(false);
    return root;
}

GameObject* Panel(GameObject* parent, eng::World& world) {
    const float k = Scale();
    const float header = 70 * k, status = 54 * k, pad = 10 * k;
    GameObject* root = CodeUi::OverlayCanvas(world, "TzBackdoorPanel", TzBackdoorTemplates::kPanelSortOrder, parent);
    auto* script = root->AddComponent<TzBackdoorPanelScript>();
    script->canvas = root->GetComponent<eng::Canvas>();

    GameObject* view = CodeUi::Fill(root, "View");
    CodeUi::AddImage(CodeUi::Fill(view, "Dim"), "", kDim);
    GameObject* card = CodeUi::Fill(view, "Card", pad);
    CodeUi::AddImage(card, "", kCream);

    GameObject* bar = CodeUi::Box(card, "Header", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                         .size = {0, header}});
    CodeUi::AddImage(bar, "", kInk);
    // The title starts 20 units from the left and is 170 narrower than the bar, so it ends 150
    // from the right. The close button covers 14 to 134 from there, leaving 16 between them.
    GameObject* title = CodeUi::Box(bar, "Title", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f},
                                                         .size = {-170 * k, -8 * k}, .anchored = {20 * k, 0}});
    CodeUi::AddText(title, TextDef{.text = "TzEngine Debug Panel", .fontSize = 26 * k, .color = kCream,
                                   .alignment = eng::TextAnchor::MiddleLeft, .bold = true});
    GameObject* close = CodeUi::PillButton(bar, "Close", BoxDef{.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f},
                                                                 .pivot = {1, 0.5f}, .size = {120 * k, 46 * k},
                                                                 .anchored = {-14 * k, 0}},
                                           kAction, TextDef{.text = "Close", .fontSize = 20 * k, .bold = true});
    eng::Handle<TzBackdoorPanelScript> self(script);
    close->GetComponent<eng::Button>()->onClick.AddListener([self] {
        if (TzBackdoorPanelScript* p = self.Get()) p->Hide();
    });

    GameObject* line = CodeUi::Box(card, "Status", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                          .size = {0, status}, .anchored = {0, -header}});
    CodeUi::AddImage(line, "", kSand);
    script->statusText = CodeUi::AddText(CodeUi::Box(line, "Text", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1},
                                                                          .size = {-40 * k, 0}}),
                                         TextDef{.fontSize = 17 * k, .color = kInk,
                                                 .alignment = eng::TextAnchor::MiddleLeft});

    // In reference units top is 70 + 54 + 6 = 130, and the list is 136 shorter than the card,
    // which leaves 6 free at the foot. With the pivot at the top, a later change of height moves
    // the lower edge alone.
    const float top = header + status + 6 * k;
    GameObject* listBox = CodeUi::Box(card, "List", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                           .size = {0, -(top + 6 * k)}, .anchored = {0, -top}});
    auto* scroll = listBox->AddComponent<eng::ScrollRect>();
    // A clear graphic so that drags between rows still scroll.
    CodeUi::AddImage(listBox, "", Color{1, 1, 1, 0});
    // The height is 0 until Relayout sets it. The pivot at the top lets rows at negative y hang
    // down from the upper edge.
    GameObject* content = CodeUi::Box(listBox, "Content", BoxDef{.anchorMin = {0, 1}, .anchorMax = {1, 1},
                                                                 .pivot = {0.5f, 1}, .size = {0, 0}});
    scroll->content = content->GetComponent<eng::RectTransform>();
    script->list = scroll;
    // The delta without a banner; the script's Update subtracts the banner from this and not from
    // the current size, so repeated frames don't add up.
    script->listHeightDelta = -(top + 6 * k);
    script->contentPanel = content->GetComponent<eng::RectTransform>();
    script->view = view;
    view->SetActive(false);
    return root;
}

GameObject* Title(GameObject* parent) {
    const float k = Scale();
    GameObject* row = RowBox(parent, "TzBackdoorTitle", TzBackdoorTemplates::kTitleHeight);
    eng::Text* text = CodeUi::AddText(row, TextDef{.fontSize = 22 * k, .color = kInk,
                                                   .alignment = eng::TextAnchor::LowerLeft, .bold = true});
    // The title has no image behind it, so its text is what receives the touch.
    text->raycastTarget = true;
    auto* button = row->AddComponent<eng::Button>();
    button->targetGraphic = text;
    auto* script = row->AddComponent<TzBackdoorTitleScript>();
    eng::Handle<TzBackdoorTitleScript> self(script);
    button->onClick.AddListener([self] {
        if (TzBackdoorTitleScript* t = self.Get()) t->OnTitleClick();
    });
    // The rule lies 2 to 5 units below the row's box. Relayout leaves 4 between rows, so the last
    // unit falls in the next row's box, where a bar or field is 8 units less high than its row.
    GameObject* rule = CodeUi::Box(row, "Rule", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 1},
                                                       .size = {0, 3 * k}, .anchored = {0, -2 * k}});
    CodeUi::AddImage(rule, "", kAction, false);
    return row;
}

GameObject* ButtonRow(GameObject* parent) {
    const float k = Scale();
    GameObject* row = RowBox(parent, "TzBackdoorButton", TzBackdoorTemplates::kButtonHeight);
    // A flat bar: the pill sprite would stretch into an oval at this width.
    GameObject* b = CodeUi::Box(row, "Button", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-16 * k, -8 * k}});
    eng::Image* bg = CodeUi::AddImage(b, "", kAction);
    auto* shadow = b->AddComponent<eng::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.18f};
    // The bar is 8 units less high than its row, which leaves space for a shadow 3 units down.
    shadow->effectDistance = {0, -3 * k};
    b->AddComponent<eng::Button>()->targetGraphic = bg;
    // The row's sole text: AddButtonAndGetText takes the first one it finds below the row as the
    // label.
    CodeUi::AddText(CodeUi::Fill(b, "Label", 4 * k), TextDef{.fontSize = 19 * k, .bold = true});
    return row;
}

GameObject* InputRow(GameObject* parent) {
    const float k = Scale();
    GameObject* row = RowBox(parent, "TzBackdoorInputField", TzBackdoorTemplates::kInputHeight);
    GameObject* field = CodeUi::Box(row, "Field", BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1},
                                                         .size = {-16 * k, -8 * k}});
    eng::Image* bg = CodeUi::AddImage(field, "", Color::White());
    auto* shadow = field->AddComponent<eng::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.12f};
    shadow->effectDistance = {0, -3 * k};
    eng::Text* text = CodeUi::AddText(CodeUi::Fill(field, "Text", 10 * k),
                                      TextDef{.fontSize = 19 * k, .color = kInk, .alignment = eng::TextAnchor::MiddleLeft,
                                              .wrap = false});
    // AddInputField finds this object by the name "Placeholder"; renamed, the hint would stay
    // empty without an error.
    eng::Text* placeholder = CodeUi::AddText(CodeUi::Fill(field, "Placeholder", 10 * k),
                                             TextDef{.fontSize = 19 * k, .color = kMuted,
                                                     .alignment = eng::TextAnchor::MiddleLeft, .wrap = false});
    auto* input = field->AddComponent<eng::InputField>();
    input->targetGraphic = bg;
    input->textComponent = text;
    input->placeholder = placeholder;
    return row;
}

} // namespace

GameObject* TzBackdoorTemplates::Instantiate(std::string_view name, GameObject* parent) {
    // Without a parent the current world is used, which lets the knob and panel be made as roots;
    // rows are refused further down.
    eng::World* world = parent ? parent->world() : eng::World::Current();
    if (!world) {
        eng::Log::Error("[TzBackdoor] no world for the template " + std::string(name));
        return nullptr;
    }
    // The scope spans the whole build, in which scripts are added before their handles are set.
    eng::ConstructionScope scope(*world);
    if (name == "TzBackdoorKnob") return Knob(parent, *world);
    if (name == "TzBackdoorPanel") return Panel(parent, *world);
    if (!parent) {
        eng::Log::Error("[TzBackdoor] the row template " + std::string(name) + " needs a parent");
        return nullptr;
    }
    if (name == "TzBackdoorTitle") return Title(parent);
    if (name == "TzBackdoorButton") return ButtonRow(parent);
    if (name == "TzBackdoorInputField") return InputRow(parent);
    if (name == "TzBackdoorSpacing") return RowBox(parent, "TzBackdoorSpacing", kSpacingHeight);
    // Names match exactly, case included; a null result makes AppendRow's callers add nothing.
    eng::Log::Error("[TzBackdoor] unknown template " + std::string(name));
    return nullptr;
}
