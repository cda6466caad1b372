#pragma once

#include <QStringList>

#include "playback/surfaces/player_stats_snapshot.h"

namespace tarvio::live {

// The media diagnostics panel: one fact of a statistics snapshot per line. It measures nothing
// itself.
class PlayerInfoOverlay {
 public:
  static constexpr int kWidth = 220;
  static constexpr int kTop = 90;
  static constexpr int kRight = 10;

  // The facts in their order; the optional ones only when the snapshot has them. The estimated
  // mark is not among them (see estimatedMark).
  static QStringList lines(const playback::PlayerStatsSnapshot& snapshot);
  // "~ estimated" for an estimated source, else empty.
  static QString estimatedMark(const playback::PlayerStatsSnapshot& snapshot);
};

}  // namespace tarvio::live
