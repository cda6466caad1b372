/*
 * Makes an updated copy of the update preferences and leaves the source record as it was.
 */
#include "data/records/update_settings.h"

namespace tarvio::data {

UpdateSettings UpdateSettings::copyWith(std::optional<bool> newAutoCheck,
                                        std::optional<bool> newAutoDownloadWifi,
                                        std::optional<std::string> newChannel,
                                        std::optional<std::int64_t> newLastCheckAt,
                                        std::optional<std::string> newLastInstalledVersion,
                                        std::optional<std::string> newSnoozedUpdateVersion) const {
  UpdateSettings copy = *this;
  if (newAutoCheck) copy.autoCheck = *newAutoCheck;
  if (newAutoDownloadWifi) copy.autoDownloadWifi = *newAutoDownloadWifi;
  // The channel is a plain string, so the value is taken out of the optional; the optional fields
  // below take the whole optional, which is known to be set at that point.
  if (newChannel) copy.channel = std::move(*newChannel);
  if (newLastCheckAt) copy.lastCheckAt = newLastCheckAt;
  if (newLastInstalledVersion) copy.lastInstalledVersion = std::move(newLastInstalledVersion);
  if (newSnoozedUpdateVersion) copy.snoozedUpdateVersion = std::move(newSnoozedUpdateVersion);
  return copy;
}

}  // namespace tarvio::data
