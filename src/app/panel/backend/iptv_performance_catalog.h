#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvio::panel {

// A built-in score per backend host name, for the backend statistics.
class IptvPerformanceCatalog {
 public:
  // Host name and score, in lookup order.
  using HostScores = std::vector<std::pair<std::string, double>>;

  static constexpr double kUnknownHostScore = 50;

  // The configured table (operator settings).
  static const HostScores& builtIn();
  // The score of the first entry whose host name's first label occurs in the trimmed,
  // lower-cased host (or whose host name equals it); else the entry for the host exactly as
  // given; else 50.
  static double scoreForHost(std::string_view host);
  static double scoreForHost(std::string_view host, const HostScores& table);
};

}  // namespace tarvio::panel
