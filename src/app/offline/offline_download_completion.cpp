/*
 * Judges a file by its size alone, against the expected total where one is known.
 */
#include "offline/offline_download_completion.h"

namespace tarvio::offline {

namespace {

constexpr std::int64_t kToleratedMissingBytes = 65'536;
constexpr double kToleratedMissingShare = 0.01;

}  // namespace

bool OfflineDownloadCompletion::shouldAcceptFinalFile(std::optional<std::int64_t> expectedTotal,
                                                      std::int64_t actualSize) {
  if (actualSize < 1) return false;
  // Without a usable total, any file that is not empty passes.
  if (!expectedTotal || *expectedTotal <= 0 || *expectedTotal <= actualSize) return true;
  const std::int64_t missing = *expectedTotal - actualSize;
  const double share = static_cast<double>(missing) / static_cast<double>(*expectedTotal);
  // Rejection needs both limits exceeded: 90,000 bytes missing of 10,000,000 is 0.9 % and passes,
  // 200,000 is 2 % and fails.
  return !(missing > kToleratedMissingBytes && share > kToleratedMissingShare);
}

}  // namespace tarvio::offline
