/*
 * Sends simulated touches through the EventSystem and checks which handlers run and in what order.
 * Most tests load a scene, attach listeners that append to a shared log, inject touches in layout
 * units from the canvas centre, and compare the log. A press goes to the topmost target under it
 * and from there to a handler on that object or a parent. Pointer-down triggers run on the press
 * and clicks on the release, unless a drag has turned the press into scrolling.
 */
#include "platform/ui/EventSystem.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {

struct EventFixture : UiScene {
    std::string log;
    /// Every button logs its name on click; every trigger "down:NAME" on press.
    void Listen() {
        // Visits the objects that exist now, so it has to follow Load, and just once per scene: a
        // second call would add second listeners and log each name twice.
        for (GameObject* root : w.Roots())
            root->Visit([&](GameObject* o) {
                if (auto* b = o->GetComponent<Button>()) b->onClick.AddListener([this, o] { log += o->name + ";"; });
                if (auto* t = o->GetComponent<EventTrigger>())
                    t->AddPointerDown([this, o] { log += "down:" + o->name + ";"; });
            });
    }
};


// One case: the scene's root objects, a tap in layout units with y up, and the log expected after
// it. Names end in a semicolon, so "B;" is exactly one click on B and an empty string means that
// no button was clicked.
struct HitRow {
    const char* what;
    Json objects;
    Vec2 tap;
    std::string clicked;
};

} // namespace

TEST_F(EventFixture, HitTestingTable) {
    const Vec2 big{400, 400};
    const Json under = ButtonNode("Under", {0, 0}, big);
    // A spans x -100 to 100 and B, moved by 50, spans -50 to 150, so x 60 lies in both and -80 in
    // A alone. The Play label reaches 150 where its button ends at 100, so 130 hits just the
    // label. The 400 by 100 bar turned by 90 covers 50 to each side and 200 up and down: (0, 180)
    // hits and (180, 0) misses. Blocking a press takes an enabled raycast target, neither visible
    // nor with a handler.
    const HitRow rows[] = {
        {"later sibling wins where they overlap",
         Json::array({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200}), ButtonNode("B", {50, 0}, {200, 200})})}),
         {60, 0}, "B;"},
        {"earlier sibling where only it lies",
         Json::array({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200}), ButtonNode("B", {50, 0}, {200, 200})})}),
         {-80, 0}, "A;"},
        {"child above its parent",
         Json::array({CanvasNode("C", "overlay", 0, {ButtonNode("P", {0, 0}, big, {ButtonNode("K", {0, 0}, {100, 100})})})}),
         {10, 10}, "K;"},
        {"overlay canvas above a camera canvas of higher order",
         Json::array({CanvasNode("Over", "overlay", 0, {ButtonNode("O", {0, 0}, big)}),
                      CanvasNode("Cam", "camera", 10, {ButtonNode("M", {0, 0}, big)})}),
         {0, 0}, "O;"},
        {"higher sortOrder wins among overlays",
         Json::array({CanvasNode("High", "overlay", 5, {ButtonNode("H", {0, 0}, big)}),
                      CanvasNode("Low", "overlay", 1, {ButtonNode("L", {0, 0}, big)})}),
         {0, 0}, "H;"},
        {"a dimmer image without a handler blocks the button under it",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("Dimmer", {0, 0}, {1136, 2272}, Json::array({{{"type", "Image"}, {"color", "#00000080"}}}))})}),
         {0, 0}, ""},
        {"an invisible raycast image still blocks",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("Glass", {0, 0}, big, Json::array({{{"type", "Image"}, {"color", "#FFFFFF00"}}}))})}),
         {0, 0}, ""},
        {"an image that is no raycast target lets through",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("Deco", {0, 0}, big, Json::array({{{"type", "Image"}, {"raycastTarget", false}}}))})}),
         {0, 0}, "Under;"},
        {"a disabled image lets through",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("Off", {0, 0}, big, Json::array({{{"type", "Image"}, {"enabled", false}}}))})}),
         {0, 0}, "Under;"},
        {"an inactive button lets through",
         Json::array({CanvasNode("C", "overlay", 0, {under, With(ButtonNode("Top", {0, 0}, big), "active", false)})}),
         {0, 0}, "Under;"},
        {"a non-interactable button swallows",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("Top", {0, 0}, big, Json::array({{{"type", "Image"}}, {{"type", "Button"}, {"interactable", false}}}))})}),
         {0, 0}, ""},
        {"a group with interactable false swallows",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("G", {0, 0}, big, Json::array({{{"type", "CanvasGroup"}, {"interactable", false}}}), {ButtonNode("Top", {0, 0}, big)})})}),
         {0, 0}, ""},
        {"a group that blocks no raycasts lets through",
         Json::array({CanvasNode("C", "overlay", 0, {under, Node("G", {0, 0}, big, Json::array({{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}), {ButtonNode("Top", {0, 0}, big)})})}),
         {0, 0}, "Under;"},
        {"a label child routes to its parent button, even past the button's edge",
         Json::array({CanvasNode("C", "overlay", 0, {ButtonNode("Play", {0, 0}, {200, 100}, {Node("Label", {0, 0}, {300, 80}, Json::array({{{"type", "Text"}, {"text", "Play"}}}))})})}),
         {130, 0}, "Play;"},
        {"a rotated button hits along its turned long side",
         Json::array({CanvasNode("C", "overlay", 0, {With(ButtonNode("Bar", {0, 0}, {400, 100}), "rot", 90)})}),
         {0, 180}, "Bar;"},
        {"a rotated button misses where it no longer lies",
         Json::array({CanvasNode("C", "overlay", 0, {With(ButtonNode("Bar", {0, 0}, {400, 100}), "rot", 90)})}),
         {180, 0}, ""},
        {"a press on nothing clicks nothing",
         Json::array({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {100, 100})})}),
         {300, 300}, ""},
        {"an inactive canvas takes nothing",
         Json::array({With(CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, big)}), "active", false)}),
         {0, 0}, ""},
    };
    for (const auto& r : rows) {
        // Each row starts from an empty world and an empty log, so that neither objects nor clicks
        // of the row before can decide this one.
        w.Clear();
        log.clear();
        Load(Doc(r.objects));
        Listen();
        Tap(r.tap);
        EXPECT_EQ(log, r.clicked) << r.what << " (tap at " << r.tap.x << ", " << r.tap.y << ")";
    }
}

TEST_F(EventFixture, RaycastAllListsEveryTargetTopmostFirst) {
    Load(Doc({CanvasNode("C", "overlay", 0,
                         {ButtonNode("A", {0, 0}, {400, 400}, {Node("Label", {0, 0}, {100, 100}, Json::array({{{"type", "Text"}}}))}),
                          ButtonNode("B", {0, 0}, {200, 200})})}));
    // The list holds the raw targets, so Label appears itself and not as its button. B is the
    // later sibling and covers A's whole subtree, in which the child lies above its parent.
    auto hits = events.RaycastAll({0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "B");
    EXPECT_EQ(hits[1].gameObject->name, "Label");
    EXPECT_EQ(hits[2].gameObject->name, "A");
    EXPECT_TRUE(events.RaycastAll({1000, 1000}).empty());
}

TEST_F(EventFixture, ClickNeedsReleaseOverTheSameButton) {
    // A covers x -400 to -200 and B 200 to 400, both y -100 to 100. So (0, 500) hits neither,
    // while (-220, 80) is still inside A near a corner.
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {-300, 0}, {200, 200}), ButtonNode("B", {300, 0}, {200, 200})})}));
    Listen();

    // Off the button and released on empty canvas: nothing.
    Down({-300, 0});
    MoveTo({0, 500});
    Up({0, 500});
    EXPECT_EQ(log, "");

    // Released over another button: neither clicks.
    Down({-300, 0});
    MoveTo({300, 0});
    Up({300, 0});
    EXPECT_EQ(log, "");

    // Slid off and back, released elsewhere within the same button: a click.
    Down({-300, 0});
    MoveTo({0, 500});
    MoveTo({-220, 80});
    Up({-220, 80});
    EXPECT_EQ(log, "A;");
}

TEST_F(EventFixture, ClickFiresOnReleaseAndPointerDownOnPress) {
    // Shoot covers the whole canvas with a transparent image that still takes presses. Pause comes
    // later and lies on top, so a press on it must not reach Shoot's trigger.
    Json shoot = Node("Shoot", {0, 0}, {1136, 2272}, Json::array({{{"type", "Image"}, {"color", "#FFFFFF00"}}, {{"type", "EventTrigger"}}}));
    Load(Doc({CanvasNode("C", "overlay", 0, {shoot, ButtonNode("Pause", {400, 1000}, {100, 100})})}));
    Listen();
    Down({0, 0});
    EXPECT_EQ(log, "down:Shoot;");
    Up({0, 0});
    EXPECT_EQ(log, "down:Shoot;");

    log.clear();
    Down({400, 1000});
    EXPECT_EQ(log, "");
    Up({400, 1000});
    EXPECT_EQ(log, "Pause;");
}

TEST_F(EventFixture, TriggerUnderNonInteractableGroupStaysSilent) {
    Json shoot = Node("Shoot", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}}, {{"type", "EventTrigger"}}}));
    Load(Doc({CanvasNode("C", "overlay", 0, {shoot})}));
    Listen();
    // The group sits on the trigger's own object and is added after loading: its flag counts for
    // that object too, and the next press sees it.
    Obj("/C/Shoot")->AddComponent<CanvasGroup>()->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(log, "");
}

TEST_F(EventFixture, ReplacedEntriesRunFromTheNextPress) {
    Json shoot = Node("Shoot", {0, 0}, {400, 400}, Json::array({{{"type", "Image"}}, {{"type", "EventTrigger"}}}));
    Load(Doc({CanvasNode("C", "overlay", 0, {shoot})}));
    auto* trigger = Obj("/C/Shoot")->GetComponent<EventTrigger>();
    // The handler replaces the entries while they are being run, and the new one has to wait for
    // the next press. If the running press picked it up, two taps would log "second;" twice.
    trigger->AddPointerDown([&] {
        log += "first;";
        trigger->Clear();
        trigger->AddPointerDown([&] { log += "second;"; });
    });
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(log, "first;second;");
}

TEST_F(EventFixture, PressedLookFollowsTheFinger) {
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200})})}));
    auto* button = Obj("/C/A")->GetComponent<Button>();
    auto* image = Obj("/C/A")->GetComponent<Image>();
    // Half green makes the check tell: the tint multiplies the image's colour, and a tint that
    // replaced it could give another result.
    image->color = {1, 0.5f, 1, 1};
    EXPECT_EQ(image->DrawColor(), image->color);
    Down({0, 0});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->DrawColor(), image->color * button->pressedColor);
    MoveTo({500, 0});
    // Leaving the box ends the pressed look but not the press: the same finger coming back
    // restores it.
    EXPECT_FALSE(button->IsPressed());
    MoveTo({10, 0});
    EXPECT_TRUE(button->IsPressed());
    Up({10, 0});
    EXPECT_FALSE(button->IsPressed());
    button->interactable = false;
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
}

TEST_F(EventFixture, TwoFingersClickTwoButtons) {
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {-300, 0}, {200, 200}), ButtonNode("B", {300, 0}, {200, 200})})}));
    Listen();
    // Both presses begin within one frame and lift in reverse order. Each finger needs its own
    // pressed button, or one press would overwrite the other and a click would be lost.
    Frame([] {
        Input::InjectTouchCanvas(0, TouchPhase::Began, {-300, 0});
        Input::InjectTouchCanvas(1, TouchPhase::Began, {300, 0});
    });
    Up({300, 0}, 1);
    Up({-300, 0}, 0);
    EXPECT_EQ(log, "B;A;");
}

TEST_F(EventFixture, ThrowingListenerIsLoggedAndOthersRun) {
    LogCapture capture;
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200})})}));
    auto* button = Obj("/C/A")->GetComponent<Button>();
    // The throwing listener is added first, so "second;" shows that the exception is caught for
    // each listener and not around the whole run.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { log += "second;"; });
    Tap({0, 0});
    EXPECT_EQ(log, "second;");
    EXPECT_TRUE(capture.Contains("Button.onClick listener failed: boom"));
}

TEST_F(EventFixture, ClickFromCodeHonoursInteractable) {
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200})})}));
    Listen();
    auto* button = Obj("/C/A")->GetComponent<Button>();
    // The result tells whether the click was taken; the refused call below adds nothing, so the
    // log keeps a single "A;".
    EXPECT_TRUE(button->Click());
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(log, "A;");
}

TEST_F(EventFixture, DragInScrollViewScrollsInsteadOfClicking) {
    Json content = Node("Content", {0, 0}, {400, 1000}, Json::array(),
                        {ButtonNode("Row", {0, -100}, {400, 100})});
    // Pivot and anchor on the top edge put the content's top at the view's top, y 200, and the
    // row's centre 100 below it. The range is 1000 - 400 = 600. The rect is edited before content
    // is copied into view, as a later change would not reach the scene.
    content["rect"]["pivot"] = {0.5, 1};
    content["rect"]["anchor"] = {0.5, 1};
    content["rect"]["anchored"] = {0, 0};
    Json view = Node("View", {0, 0}, {400, 400},
                     Json::array({{{"type", "Image"}}, {{"type", "ScrollRect"}, {"content", "./Content"}}}), {content});
    Load(Doc({CanvasNode("C", "overlay", 0, {view})}));
    Listen();
    auto* scroll = Obj("/C/View")->GetComponent<ScrollRect>();
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 600);

    Down({0, 100}); // on the row
    MoveTo({0, 110}); // 5 pixels: still a press
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
    MoveTo({0, 140}); // 20 pixels: a scroll, the content catching up with the finger
    // The offset is measured from the press point, 140 - 100 = 40, so it includes the 10 units
    // moved before the drag was recognised.
    EXPECT_NEAR(scroll->ContentOffset(), 40, 1e-3);
    MoveTo({0, 240});
    Up({0, 240});
    EXPECT_EQ(log, "");
    EXPECT_NEAR(scroll->ContentOffset(), 140, 1e-3);

    // Clamped at the bottom end.
    Down({0, -150});
    MoveTo({0, 2000});
    Up({0, 2000});
    // The drag asks for 140 + 2150 = 2290 and the offset stops at the range of 600. The normalized
    // position is 0 at this bottom end.
    EXPECT_NEAR(scroll->ContentOffset(), 600, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(EventFixture, ScrollViewClipsHitsToItsBox) {
    Json content = Node("Content", {0, 0}, {400, 1000}, Json::array(), {ButtonNode("Far", {0, -400}, {400, 100})});
    Json view = Node("View", {0, 0}, {400, 400},
                     Json::array({{{"type", "Image"}}, {{"type", "ScrollRect"}, {"content", "./Content"}}}), {content});
    Load(Doc({CanvasNode("C", "overlay", 0, {view})}));
    Listen();
    Tap({0, -400}); // the row lies outside the view's box: hidden, not hit
    EXPECT_EQ(log, "");
    // Far's centre at -400 lies beyond the view's edge at -200. Raising the content by 400 brings
    // it to 0, inside the box.
    Obj("/C/View/Content")->transform.localPosition.y = 400;
    Tap({0, 0});
    EXPECT_EQ(log, "Far;");
}

TEST_F(EventFixture, InputFieldFocusesOnClickAndTakesTypedText) {
    Json field = Node("Name", {0, 0}, {400, 100}, Json::array({{{"type", "Image"}}, {{"type", "InputField"}, {"characterLimit", 5}}}),
                      {Node("Label", {0, 0}, {400, 100}, Json::array({{{"type", "Text"}}}))});
    Load(Doc({CanvasNode("C", "overlay", 0, {field, ButtonNode("Other", {0, 500}, {200, 200})})}));
    auto* input = Obj("/C/Name")->GetComponent<InputField>();
    std::vector<std::string> ended;
    input->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    Frame([] { Input::InjectText("lost"); }); // nobody focused
    EXPECT_EQ(input->text, "");
    Tap({0, 0});
    EXPECT_TRUE(input->isFocused());
    EXPECT_TRUE(Input::IsTextInputActive());
    // Input within one frame is applied in order: "abc" loses its c, then the limit of 5 leaves
    // room for three characters of "defg". The field's JSON names no label, yet the child's Text
    // shows the result.
    Frame([] {
        Input::InjectText("abc");
        Input::InjectKey("Backspace");
        Input::InjectText("defg");
    });
    EXPECT_EQ(input->text, "abdef");
    EXPECT_EQ(Obj("/C/Name/Label")->GetComponent<Text>()->text, "abdef");
    EXPECT_TRUE(ended.empty());

    Down({0, 500}); // a press elsewhere ends the editing
    EXPECT_FALSE(input->isFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "abdef");
    Up({0, 500});

    Tap({0, 0});
    // Return ends the editing although no text was typed since the tap; onEndEdit still runs.
    Frame([] { Input::InjectKey("Return"); });
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(EventFixture, PointerOverUiFollowsTheTouches) {
    Load(Doc({CanvasNode("C", "overlay", 0, {ButtonNode("A", {0, 0}, {200, 200})})}));
    EXPECT_FALSE(events.IsPointerOverUi());
    // This point is on the canvas, which reaches x 568, but on no raycast target, and that doesn't
    // count as over the UI.
    Down({500, 500});
    EXPECT_FALSE(events.IsPointerOverUi());
    Up({500, 500});
    Down({0, 0});
    EXPECT_TRUE(events.IsPointerOverUi());
    EXPECT_TRUE(events.IsPointerOverUi(0));
    EXPECT_FALSE(events.IsPointerOverUi(1));
    EXPECT_EQ(EventSystem::Current(), &events);
}
