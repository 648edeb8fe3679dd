#pragma once
// The whole game against the dev server, for the rating prompt: the served
// configuration picks the mode and the in-review state, the store links the
// game opens are caught, and the stand-in's alerts are answered by a
// player's press on their buttons.
#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "devserver/DevServer.h"
#include "platform/native/NativeDialog.h"
#include "platform/native/NativeHelper.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

struct RateUsServe {
    std::string mode = "Non5Star";
    /// the served in-review list holds the game's version
    bool inReview = true;
    bool isNewIOSApp = false;
};

class RateUsGame {
public:
    explicit RateUsGame(RateUsServe serve = {}, const std::filesystem::path& data = {}) {
        if (!server.Start()) throw std::runtime_error("the dev server did not start");
        {
            std::lock_guard lock(server.Store().mutex);
            server.Store().rateUsMode = serve.mode;
            server.Store().isNewIOSApp = serve.isNewIOSApp;
            server.Store().appVersion = serve.inReview ? "1.0" : "0.0.1";
        }
        m_settings = Settings::Current();
        Settings::Current().Set("server.sdkBase", server.BaseUrl());
        m_opener = NativeHelper::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        g = std::make_unique<GameHarness>(data);
        if (!Until([] { return Files::FileExists(TzRemote::ConfigFile); }))
            throw std::runtime_error("the configuration was not downloaded");
        g->Frames(2);
        rateUs()->LogEnabled(true);
    }
    ~RateUsGame() {
        g.reset();
        Web::Shutdown();
        server.Stop();
        NativeHelper::SetUrlOpener(m_opener);
        Settings::Current() = m_settings;
    }

    TzRateUs* rateUs() { return TechMgr::RateUs(); }
    TzRateUsDb& db() { return *rateUs()->db; }
    std::vector<RateUsData>& rows() { return TechMgr::Datastore()->GetModel<AnalyticsAutoDB>()->RateUsDataList; }

    /// Frames until `done` holds (web replies need real time too); false after 5 s.
    bool Until(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            g->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<NativeDialog*> Dialogs() { return NativeDialog::OpenDialogs(g->world()); }
    /// Title, message and button labels of the one open alert ("" when none or several).
    std::string Alert() {
        auto open = Dialogs();
        if (open.size() != 1) return open.empty() ? "" : "several alerts";
        const NativeDialogDef& d = open[0]->Def();
        std::string s = d.title + " | " + d.message + " |";
        for (const std::string& b : d.buttons) s += " [" + b + "]";
        return s;
    }
    /// A player's press on the open alert's button with that label; the reply
    /// reaches its callback at the end of the next frame.
    bool Answer(const std::string& label) {
        auto open = Dialogs();
        if (open.empty()) {
            ADD_FAILURE() << "no alert to answer with " << label;
            return false;
        }
        const auto& buttons = open[0]->Def().buttons;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] != label) continue;
            bool ok = g->Press(open[0]->gameObject()->Path() + "/Card/Button" + std::to_string(i));
            g->Frames(2);
            return ok;
        }
        ADD_FAILURE() << "the alert has no button " << label << ": " << Alert();
        return false;
    }
    /// Text typed into the open keyboard, then Return.
    void Type(const std::string& text) {
        g->app().ScriptText(text);
        g->Frames(1);
        g->app().ScriptKey("Return");
        g->Frames(2);
    }

    devserver::DevServer server;
    std::unique_ptr<GameHarness> g;
    std::vector<std::string> opened;

private:
    Settings m_settings;
    std::function<bool(std::string_view)> m_opener;
};

} // namespace eng::test
