// Cloud data, promotion codes and the tuner switched on in the booted game and
// used from their debug-panel sections, the panel reached as a player does;
// what they send arrives at the dev server over real HTTP on the loopback.
#include "Technologies/TzTuner/TzTuner.h"
#include "devserver/DevServer.h"
#include "platform/Log.h"
#include "platform/native/NativeDialog.h"
#include "platform/native/NativeKeyboard.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/BackdoorInGame.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

class ServicesPanelInGame : public testsupport::BackdoorInGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        eng::Settings& s = eng::Settings::Current();
        for (const char* k : {"server.sdkBase", "server.spreadsheetBase"}) s.Set(k, server.BaseUrl());
        for (const char* p : {"TzCloudData", "TzPromotion", "TzTuner"}) s.Set(std::string("tech.enable.") + p, true);
        Boot();
        OpenCollection();
        ShowKnob();
        OpenPanel();
    }
    void TearDown() override {
        game.reset();
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
    }
    /// Frames until `done` holds (at most 5 s of wall time).
    bool FramesUntil(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            game->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Taps a panel row, first dragging the list as a player would while the row is out of its view.
    void TapRowInView(const std::string& label) {
        for (int drag = 0; drag < 8; ++drag) {
            eng::GameObject* row = Row(label);
            ASSERT_NE(row, nullptr) << label;
            eng::Vec2 at;
            std::string why;
            if (eng::EventSystem::Current()->AimAt(*row, at, why)) break;
            // Below the list's bottom: drag up; above its top: drag down.
            const float dir = at.y < 0 ? 1.f : -1.f, from = -300 * dir;
            game->app().ScriptTouch(0, eng::ScriptHost::Touch::Down, {0, from});
            for (int i = 1; i <= 10; ++i) {
                game->Frames(1);
                game->app().ScriptTouch(0, eng::ScriptHost::Touch::Move, {0, from + 40.f * dir * i});
            }
            game->Frames(1);
            game->app().ScriptTouch(0, eng::ScriptHost::Touch::Up, {0, from + 400 * dir});
            game->Seconds(0.5f);
        }
        TapRow(label);
    }
    bool Until(const eng::LogCapture& log, const std::string& line) {
        return FramesUntil([&] { return log.Contains(line); });
    }

    eng::Settings saved = eng::Settings::Current();
    devserver::DevServer server;
};

TEST_F(ServicesPanelInGame, EachSectionReachesTheServer) {
    eng::LogCapture log;
    TapRowInView("[ TzCloudData ]");
    TapRowInView("Put Multiple Data from Server");
    ASSERT_TRUE(Until(log, "[TzCloudData] Put Multiple Data to Server Complete"));
    TapRowInView("Get Multiple Data from Server");
    ASSERT_TRUE(Until(log, "[TzCloudData] Get Multiple Data From Server Complete"));
    EXPECT_TRUE(log.Contains("[TzCloudData] G.M.D. key: key2 data: 319"));
    TapRowInView("Get Data from Server (not find)");
    ASSERT_TRUE(Until(log, "[TzCloudData] Get Data From Server error : DataNotFound"));
    EXPECT_EQ(server.Requests("/clound-data/get-user-data")[0].Field("key"), "tamblo:9547");
    // Two keyboards: the key (prefilled "key"), then half a second later the value (prefilled "value").
    TapRowInView("Put Data to Server");
    game->app().ScriptText("X");
    game->app().ScriptKey("Return");
    game->Seconds(0.6f);
    ASSERT_NE(eng::NativeKeyboard::Current(), nullptr);
    EXPECT_EQ(eng::NativeKeyboard::Current()->text(), "value");
    game->app().ScriptKey("Return");
    ASSERT_TRUE(Until(log, "[TzCloudData] Put Data to Server Complete"));
    auto put = server.Requests("/clound-data/put-user-data");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].form, (devserver::Pairs{{"key", "tamblo:keyX"}, {"value", "value"}}));
    TapRowInView("[ TzCloudData ]");

    TapRowInView("[ TzPromotion ]");
    TapRowInView("Promotion Code");
    ASSERT_NE(eng::NativeKeyboard::Current(), nullptr);
    game->app().ScriptText("tamblo100");
    game->app().ScriptKey("Return");
    game->Frames(2);
    FramesUntil([&] { return !eng::NativeDialog::OpenDialogs(game->world()).empty(); });
    auto dialogs = eng::NativeDialog::OpenDialogs(game->world());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->Def().title, "Code Redemption Successful");
    EXPECT_EQ(server.Requests("/promotion/redeem")[0].Field("promotion_code"), "TAMBLO100");
    eng::GameObject* ok = dialogs[0]->gameObject()->FindDeep("Button0");
    ASSERT_NE(ok, nullptr);
    TapOn(*ok);
    EXPECT_TRUE(eng::NativeDialog::OpenDialogs(game->world()).empty());
    TapRowInView("[ TzPromotion ]");

    TapRowInView("[ TzTuner ]");
    TapRowInView("Get Sheet Value");
    ASSERT_TRUE(FramesUntil([] { return TechMgr::Tuner()->TunerDB.tunerName == "SheetTuner"; }));
    // Other plugins talk to the same server meanwhile: pick the sheet's request.
    int sheets = 0;
    for (const auto& r : server.Requests()) {
        if (!r.path.starts_with("/v4/spreadsheets/")) continue;
        ++sheets;
        EXPECT_TRUE(r.path.ends_with("/values/B6")) << r.path;
    }
    EXPECT_EQ(sheets, 1);
}

} // namespace
