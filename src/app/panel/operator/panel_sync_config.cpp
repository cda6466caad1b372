/*
 * Joins the configured sync bases to an endpoint path, in their configured order, from settings
 * the object owns.
 */
#include "panel/operator/panel_sync_config.h"

#include "data/config/address_list.h"

namespace tarvio::panel {

PanelSyncConfig::PanelSyncConfig(data::OperatorSettings settings)
    : m_settings(std::move(settings)) {}

bool PanelSyncConfig::isConfigured() const {
  return !m_settings.appKey.empty() && !m_settings.panelSyncHosts.empty();
}

std::vector<std::string> PanelSyncConfig::urls(std::string_view path) const {
  std::vector<std::string> list;
  for (const auto& base : m_settings.panelSyncHosts) {
    // Each path constant starts with "/", so the base loses its trailing slashes first to avoid
    // "//".
    list.push_back(data::withoutTrailingSlashes(base) + std::string(path));
  }
  return list;
}

}  // namespace tarvio::panel
