#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The state of one offline download job; any other stored text, or none, reads as queued.
enum class OfflineDownloadStatus { queued, downloading, paused, completed, failed, expired };

template <>
struct StoredTexts<OfflineDownloadStatus> {
  using E = OfflineDownloadStatus;
  static constexpr std::array written{
      StoredEntry<E>{E::queued, "queued"}, StoredEntry<E>{E::downloading, "downloading"},
      StoredEntry<E>{E::paused, "paused"}, StoredEntry<E>{E::completed, "completed"},
      StoredEntry<E>{E::failed, "failed"}, StoredEntry<E>{E::expired, "expired"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::queued;
};

}  // namespace tarvio::data
