/*
 * Works out, from settings and a time passed in, whether a PIN unlock still counts and whether a
 * channel is locked. It reads no clock itself, so unlock and the later checks need times from the
 * same one.
 */
#include "frame/parental/parental_session.h"

#include "data/parental/adult_content_detector.h"

namespace tarvio::frame {

bool ParentalSession::canAccess(const data::ParentalConfig& config, std::int64_t nowMs) const {
  if (!config.enabled || config.adultMode != data::AdultContentMode::pin) return true;
  return isValid(config, nowMs);
}

bool ParentalSession::isValid(const data::ParentalConfig& config, std::int64_t nowMs) const {
  if (config.pinTimeout == data::PinTimeout::always) return oneShotUnlocked;
  return unlockedUntil && nowMs < *unlockedUntil;
}

ParentalSession ParentalSession::unlock(const data::ParentalConfig& config, std::int64_t nowMs) {
  if (config.pinTimeout == data::PinTimeout::always) return {std::nullopt, true};
  constexpr std::int64_t kMinuteMs = 60'000;
  return {nowMs + data::pinTimeoutMinutes(config.pinTimeout) * kMinuteMs, false};
}

bool isLockedChannel(const data::ParentalConfig& config, const ParentalSession& session,
                     const data::LiveStream& stream, std::int64_t nowMs) {
  if (!config.enabled) return false;
  if (!data::AdultContentDetector::isRestricted(stream.categoryName, stream.isAdult)) return false;
  // Hide mode is tested on its own because canAccess answers true for each mode but pin and would
  // leave the channel open.
  return config.adultMode == data::AdultContentMode::hide || !session.canAccess(config, nowMs);
}

}  // namespace tarvio::frame
