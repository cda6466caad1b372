/*
 * Builds the skip-intro catalogue addresses from the configured panel hosts, in host order; two
 * hosts that differ only in trailing slashes yield one address.
 */
#include "data/config/intro_catalog_config.h"

#include "data/config/address_list.h"

namespace tarvio::data {

IntroCatalogConfig::IntroCatalogConfig(OperatorSettings settings)
    : m_settings(std::move(settings)) {}

std::vector<std::string> IntroCatalogConfig::catalogUrls() const {
  std::vector<std::string> urls;
  for (const auto& host : m_settings.panelApiHosts) {
    appendUnique(urls, withoutTrailingSlashes(host) + "/downloads/" + std::string(kFileName));
  }
  return urls;
}

}  // namespace tarvio::data
