#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The playback start times measured per backend. Reading has no fallback: an unknown key is
// none.
enum class BackendDeviceMetricType {
  liveStartup,
  channelZap,
  vodStartup,
  seriesStartup,
  radioStartup
};

template <>
struct StoredTexts<BackendDeviceMetricType> {
  using E = BackendDeviceMetricType;
  static constexpr std::array written{
      StoredEntry<E>{E::liveStartup, "live_startup"},
      StoredEntry<E>{E::channelZap, "channel_zap"},
      StoredEntry<E>{E::vodStartup, "vod_startup"},
      StoredEntry<E>{E::seriesStartup, "series_startup"},
      StoredEntry<E>{E::radioStartup, "radio_startup"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
};

}  // namespace tarvio::data
