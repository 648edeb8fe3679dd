#pragma once
// One crossable app: its persisted counters and its configuration entry. Both
// are shared with their owners (the record and the configuration); the handle
// keeps them alive when the plugin replaces either.
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "Technologies/TzCrossSell/TzCrossSellDb.h"

#include <cstddef>
#include <memory>

class CsApp {
public:
    CsApp(std::shared_ptr<TzCrossSellDb> db, size_t dataIndex, std::shared_ptr<TzCrossSellConfig> config,
          size_t configIndex)
        : m_db(std::move(db)), m_dataIndex(dataIndex), m_config(std::move(config)), m_configIndex(configIndex) {}

    CsAppData& appData() const { return m_db->appData[m_dataIndex]; }
    const CsAppConfig& appConfig() const { return m_config->appConfigs[m_configIndex]; }
    /// Filled only for apps reported as newly installed.
    bool IsClickedYes = false;

private:
    std::shared_ptr<TzCrossSellDb> m_db;
    size_t m_dataIndex;
    std::shared_ptr<TzCrossSellConfig> m_config;
    size_t m_configIndex;
};
