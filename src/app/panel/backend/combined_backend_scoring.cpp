/*
 * Multiplies the three scores as fractions and scales the cube root back to 0..100.
 */
#include "panel/backend/combined_backend_scoring.h"

#include <algorithm>
#include <cmath>

namespace tarvio::panel {

double CombinedBackendScoring::combined(double hostScore, double finalScore,
                                        double deviceScore) const {
  const auto part = [](double score) { return std::clamp(score / 100.0, 0.001, 1.0); };
  // 100, 100 and 0 give 1 × 1 × 0.001, so the result is 10.
  const double product = part(finalScore) * part(hostScore) * part(deviceScore);
  return std::clamp(std::pow(product, 1.0 / 3.0) * 100.0, 0.0, 100.0);
}

}  // namespace tarvio::panel
