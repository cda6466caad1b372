#pragma once

#include "data/records/playback_urls.h"

namespace tarvio::radio {

// The signed-in account's stream addresses, which the radio screen hands to the radio player.
class RadioRepository {
 public:
  explicit RadioRepository(data::PlaybackUrls playbackUrls)
      : m_playbackUrls(std::move(playbackUrls)) {}

  const data::PlaybackUrls& playbackUrls() const { return m_playbackUrls; }

 private:
  data::PlaybackUrls m_playbackUrls;
};

}  // namespace tarvio::radio
