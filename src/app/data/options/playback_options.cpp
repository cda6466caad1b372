/*
 * Converts the recovery timeout to and from seconds through one shared table, and builds the
 * display labels for the recovery and HDR choices.
 */
#include "data/options/playback_options.h"

namespace tarvio::data {

namespace {

// Rows must follow the declaration order of StreamRecoveryTimeout, because seconds() uses the
// member's value as the index: sec15 is value 2 and finds 15 in the third row.
constexpr std::array<std::pair<StreamRecoveryTimeout, int>, 4> kTimeoutSeconds{{
    {StreamRecoveryTimeout::sec5, 5},
    {StreamRecoveryTimeout::sec10, 10},
    {StreamRecoveryTimeout::sec15, 15},
    {StreamRecoveryTimeout::sec30, 30},
}};

}  // namespace

StreamRecoveryTimeout recoveryTimeoutFromSeconds(std::optional<int> value) {
  for (const auto& [member, secs] : kTimeoutSeconds) {
    // Only an exact number matches, with no rounding: 12 or an empty optional ends at sec10.
    if (value == secs) return member;
  }
  return StreamRecoveryTimeout::sec10;
}

int seconds(StreamRecoveryTimeout timeout) {
  return kTimeoutSeconds[static_cast<std::size_t>(timeout)].second;
}

QString label(StreamRecoveryTimeout timeout) {
  return QString::number(seconds(timeout)) + QLatin1Char('s');
}

QString label(StreamRecoveryMode mode) {
  return mode == StreamRecoveryMode::aggressive ? QStringLiteral("Aggressive")
                                                : QStringLiteral("Normal");
}

QString label(HdrPlaybackMode mode) {
  switch (mode) {
    case HdrPlaybackMode::off:
      return QStringLiteral("HDR Off");
    case HdrPlaybackMode::forceSdr:
      return QStringLiteral("Force SDR");
    case HdrPlaybackMode::automatic:
      break;
  }
  return QStringLiteral("HDR Auto");
}

}  // namespace tarvio::data
