/*
 * Maps each start-time metric to its stored text and back; the way back compares against
 * storageKey itself, so each text is written down only once.
 */
#include "data/records/backend_device_metric_type.h"

namespace tarvio::data {

namespace {

// A new member must be added here as well, or its stored key would read back as none.
constexpr BackendDeviceMetricType kAll[] = {
    BackendDeviceMetricType::liveStartup,  BackendDeviceMetricType::channelZap,
    BackendDeviceMetricType::vodStartup,   BackendDeviceMetricType::seriesStartup,
    BackendDeviceMetricType::radioStartup,
};

}  // namespace

std::string_view storageKey(BackendDeviceMetricType type) {
  switch (type) {
    case BackendDeviceMetricType::liveStartup:
      return "live_startup";
    case BackendDeviceMetricType::channelZap:
      return "channel_zap";
    case BackendDeviceMetricType::vodStartup:
      return "vod_startup";
    case BackendDeviceMetricType::seriesStartup:
      return "series_startup";
    case BackendDeviceMetricType::radioStartup:
      return "radio_startup";
  }
  // Every member returns inside the switch, so only a value cast from outside the enum gets here.
  return "live_startup";
}

std::optional<BackendDeviceMetricType> backendDeviceMetricTypeFromStorageKey(std::string_view key) {
  for (const auto type : kAll) {
    if (storageKey(type) == key) return type;
  }
  return std::nullopt;
}

}  // namespace tarvio::data
