#pragma once

namespace tarvio::panel {

// Joins a backend's catalogue host score, probe score and device score into the one number the
// backend statistics are sorted by. Pure.
class CombinedBackendScoring {
 public:
  // The geometric mean of the three scores (each 0..100), every one entering as at least 0.1 %,
  // so a single 0 pulls the result down hard without erasing it.
  double combined(double hostScore, double finalScore, double deviceScore) const;
};

}  // namespace tarvio::panel
