#pragma once
// A world with the service layer's host on a real preferences file in a
// temporary data folder; every static switch back at its default.
#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "core/GameMgr.h"
#include "platform/scene/World.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class TechFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TzKey::ResetToDefaults();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        eng::Files::SetPersistentDataPath(m_dir.Path());
        OpenPrefs();
        m_world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        m_world.reset();
        TzDatastore::UsePrefs(nullptr);
        m_prefs.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        TzKey::ResetToDefaults();
    }

    /// (Re)opens the app's store on the file.
    void OpenPrefs() {
        TzDatastore::UsePrefs(nullptr);
        m_prefs.reset();
        m_prefs = std::make_unique<eng::Prefs>(eng::PrefsDef{.file = m_dir / eng::Prefs::FileName});
        TzDatastore::UsePrefs(m_prefs.get());
    }
    /// What a fresh process would read from the file now.
    std::string OnDisk(const std::string& key) const {
        eng::Prefs fresh(eng::PrefsDef{.file = m_dir / eng::Prefs::FileName});
        return fresh.GetString(key, "<absent>");
    }

    TechMgr* StartHost() {
        TechMgr* host = Singleton<TechMgr>::Instance();
        host->onPluginCall = onPluginCall;
        host->Init();
        return host;
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) m_world->Step(dt);
    }

    std::function<void(const char*, BasePlugin&)> onPluginCall;
    eng::test::TempDir m_dir;
    std::unique_ptr<eng::Prefs> m_prefs;
    std::unique_ptr<eng::World> m_world;
};

} // namespace testsupport
