/*
 * Combines the configured hosts with fixed API paths into ordered address lists. Both public lists
 * go through apiUrls(), which joins and removes duplicates.
 */
#include "data/config/panel_api_config.h"

#include "data/config/address_list.h"

namespace tarvio::data {

PanelApiConfig::PanelApiConfig(OperatorSettings settings) : m_settings(std::move(settings)) {}

std::vector<std::string> PanelApiConfig::apiUrls(std::string_view path) const {
  std::string p(path);
  // "x.php" becomes "/x.php", and an empty path becomes "/".
  if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
  std::vector<std::string> urls;
  for (const auto& host : m_settings.panelApiHosts)
    appendUnique(urls, withoutTrailingSlashes(host) + p);
  if (!m_settings.panelApiExtraHost.empty()) {
    appendUnique(urls, withoutTrailingSlashes(m_settings.panelApiExtraHost) + p);
  }
  return urls;
}

std::vector<std::string> PanelApiConfig::topContentUrls() const { return apiUrls(kTopContentPath); }

std::vector<std::string> PanelApiConfig::tmdbTrailerKeysUrls() const {
  std::vector<std::string> urls;
  if (!m_settings.trailerKeysHost.empty()) {
    urls.push_back(withoutTrailingSlashes(m_settings.trailerKeysHost) +
                   std::string(kTmdbTrailerKeysPath));
  }
  const std::string& mark = m_settings.trailerKeysExcludedHostMark;
  for (auto& url : apiUrls(kTmdbTrailerKeysPath)) {
    // The mark is searched in the whole address, path included, so a mark such as "api" would drop
    // every panel address. The trailer-key host above is not tested against it.
    if (mark.empty() || url.find(mark) == std::string::npos) urls.push_back(std::move(url));
  }
  return urls;
}

}  // namespace tarvio::data
