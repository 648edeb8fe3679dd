#pragma once
// One crossable app: its persisted counters and its configuration entry. Both
// are shared with their owners (the record and the configuration); the handle
// keeps them alive when the plugin replaces either. A merge may drop entries
// from the record and so move the others: the handle finds its entry again by
// sku, and throws when it is gone.
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "Technologies/TzCrossSell/TzCrossSellDb.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

class CsApp {
public:
    CsApp(std::shared_ptr<TzCrossSellDb> db, size_t dataIndex, std::shared_ptr<TzCrossSellConfig> config,
          size_t configIndex)
        : m_db(std::move(db)), m_dataIndex(dataIndex), m_sku(m_db->appData.at(dataIndex).sku),
          m_config(std::move(config)), m_configIndex(configIndex) {}

    CsAppData& appData() const {
        auto& list = m_db->appData;
        if (m_dataIndex < list.size() && list[m_dataIndex].sku == m_sku) return list[m_dataIndex];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].sku == m_sku) {
                m_dataIndex = i;
                return list[i];
            }
        throw std::out_of_range("the record no longer holds [ " + m_sku + " ]");
    }
    const CsAppConfig& appConfig() const { return m_config->appConfigs[m_configIndex]; }
    /// Filled only for apps reported as newly installed.
    bool IsClickedYes = false;

private:
    std::shared_ptr<TzCrossSellDb> m_db;
    mutable size_t m_dataIndex;
    std::string m_sku;
    std::shared_ptr<TzCrossSellConfig> m_config;
    size_t m_configIndex;
};
