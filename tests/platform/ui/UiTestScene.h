#pragma once
// A world with the UI components registered, a 568 x 1136 pixel screen
// (0.5 pixel per layout unit, a canvas of 1136 x 2272) and an installed
// event system; layouts are built from inline JSON.
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/EngineUiComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace uitest {

using Json = nlohmann::json;

/// An object with a box at pos (layout units), components and children.
inline Json Node(const std::string& name, eng::Vec2 pos, eng::Vec2 size, Json components = Json::array(),
                 Json children = Json::array()) {
    return Json{{"name", name}, {"pos", {pos.x, pos.y}}, {"rect", {{"size", {size.x, size.y}}}},
                {"components", components}, {"children", children}};
}
/// An image with a button.
inline Json ButtonNode(const std::string& name, eng::Vec2 pos, eng::Vec2 size, Json children = Json::array()) {
    return Node(name, pos, size, Json::array({{{"type", "Image"}}, {{"type", "Button"}}}), children);
}
inline Json CanvasNode(const std::string& name, const std::string& space, int sortOrder, Json children) {
    return Json{{"name", name},
                {"components", Json::array({{{"type", "Canvas"}, {"space", space}, {"sortOrder", sortOrder}}})},
                {"children", children}};
}
inline Json With(Json node, const std::string& key, Json value) {
    node[key] = std::move(value);
    return node;
}
inline Json Doc(Json objects) { return Json{{"objects", objects}}; }

struct UiScene : ::testing::Test {
    eng::World w;
    eng::EventSystem events{w};

    void SetUp() override {
        eng::Screen::Set(568, 1136);
        eng::RegisterEngineUiComponents(eng::ComponentRegistry::Instance());
        eng::Input::Reset();
        events.Install();
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Screen::Set(540, 1170);
    }

    /// Builds a layout ({"objects": [...]}); a load error fails the test.
    eng::GameObject* Load(const char* json) { return Load(nlohmann::json::parse(json)); }
    eng::GameObject* Load(const nlohmann::json& doc) {
        auto r = eng::SceneLoader::Build(w, doc, "inline.json", nullptr);
        for (const auto& e : r.errors) ADD_FAILURE() << e;
        return r.roots.empty() ? nullptr : r.roots.front();
    }
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* o = w.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    /// One frame: ages the input, runs `inject`, steps the world.
    void Frame(const std::function<void()>& inject = {}) {
        eng::Input::BeginFrame();
        if (inject) inject();
        w.Step(1.f / 60.f);
    }
    void Down(eng::Vec2 canvas, int finger = 0) {
        Frame([=] { eng::Input::InjectTouchCanvas(finger, eng::TouchPhase::Began, canvas); });
    }
    void MoveTo(eng::Vec2 canvas, int finger = 0) {
        Frame([=] { eng::Input::InjectTouchCanvas(finger, eng::TouchPhase::Moved, canvas); });
    }
    void Up(eng::Vec2 canvas, int finger = 0) {
        Frame([=] { eng::Input::InjectTouchCanvas(finger, eng::TouchPhase::Ended, canvas); });
    }
    void Tap(eng::Vec2 canvas) {
        Down(canvas);
        Up(canvas);
        Frame();
    }
};

} // namespace uitest
