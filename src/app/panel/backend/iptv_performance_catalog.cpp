/*
 * Looks up a host's score in an ordered table, first loosely by the first label of each entry's
 * name, then by the exact text, and falls back to a neutral constant. The order of the table
 * decides when several entries fit.
 */
#include "panel/backend/iptv_performance_catalog.h"

#include <QString>

#include "data/config/operator_settings.h"

namespace tarvio::panel {

const IptvPerformanceCatalog::HostScores& IptvPerformanceCatalog::builtIn() {
  return data::OperatorSettings::current().backendHostScores;
}

double IptvPerformanceCatalog::scoreForHost(std::string_view host) {
  return scoreForHost(host, builtIn());
}

double IptvPerformanceCatalog::scoreForHost(std::string_view host, const HostScores& table) {
  const std::string t = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()))
                            .trimmed()
                            .toLower()
                            .toStdString();
  for (const auto& [name, score] : table) {
    // An entry "edge.host" has the label "edge" and so also scores "my-edge2.other", since the
    // label may occur anywhere in the host.
    const std::string firstLabel = name.substr(0, name.find('.'));
    // An entry without a first label would match every host.
    if ((!firstLabel.empty() && t.find(firstLabel) != std::string::npos) || t == name) return score;
  }
  // Reached by names with capitals, which cannot equal the lower-cased text above.
  for (const auto& [name, score] : table) {
    if (name == host) return score;
  }
  return kUnknownHostScore;
}

}  // namespace tarvio::panel
