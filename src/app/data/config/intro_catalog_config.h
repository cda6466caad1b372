#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/config/operator_settings.h"

namespace tarvio::data {

// Where the skip-intro catalogue is published: one address per panel host, in host order.
class IntroCatalogConfig {
 public:
  static constexpr std::string_view kFileName = "skip_intro_catalog.json";

  explicit IntroCatalogConfig(OperatorSettings settings = OperatorSettings::current());

  // Each panel host (trailing "/" removed) + "/downloads/skip_intro_catalog.json", each address
  // once. The extra panel host is not used.
  std::vector<std::string> catalogUrls() const;

 private:
  OperatorSettings m_settings;
};

}  // namespace tarvio::data
