#pragma once
// The service layer's host with frames as the app runs them: input first,
// then the web layer's completions, then the world. A fixed screen of
// 1000 x 2000 pixels, so that fractions of the width read easily.
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "platform/input/Input.h"
#include "platform/native/NativeHelper.h"
#include "platform/native/NativeKeyboard.h"
#include "platform/ui/Screen.h"
#include "platform/web/Web.h"
#include "support/TechFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class BackdoorFixture : public TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        m_screen = {eng::Screen::Width(), eng::Screen::Height()};
        eng::Screen::Set(1000, 2000);
        eng::Input::Reset();
        m_opener = eng::NativeHelper::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        if (auto kb = eng::NativeKeyboard::Current()) kb->Cancel();
        eng::NativeHelper::SetUrlOpener(m_opener);
        eng::Web::Shutdown();
        eng::Input::Reset();
        eng::Screen::Set(m_screen.first, m_screen.second);
        TzBackdoor::IsCollectionOpen = nullptr;
        TzNativeHelper::ViralSurveyScore = nullptr;
        TechFixture::TearDown();
    }

    /// One frame; `input` runs after the input module aged last frame's state.
    void Frame(const std::function<void()>& input = {}) {
        eng::Input::BeginFrame();
        if (input) input();
        eng::Web::Poll();
        m_world->Step(1.f / 60.f);
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.f + 0.5f); i < n; ++i) Frame();
    }
    static eng::Vec2 At(float widthFraction, float y = 1000) { return {widthFraction * 1000.f, y}; }

    std::vector<std::string> opened;

private:
    std::pair<int, int> m_screen;
    std::function<bool(std::string_view)> m_opener;
};

} // namespace testsupport
