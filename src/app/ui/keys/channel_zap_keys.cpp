/*
 * Maps a key event through tvKeyOf to a step in the channel list, without looking at whether it is
 * a press, repeat or release.
 */
#include "ui/keys/channel_zap_keys.h"

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

bool ChannelZapKeys::isChannelUp(const QKeyEvent& event) {
  // An empty optional equals no TvKey, so an unmapped key compares false here.
  const std::optional<TvKey> key = tvKeyOf(event);
  return key == TvKey::arrowUp || key == TvKey::channelUp;
}

bool ChannelZapKeys::isChannelDown(const QKeyEvent& event) {
  const std::optional<TvKey> key = tvKeyOf(event);
  return key == TvKey::arrowDown || key == TvKey::channelDown;
}

int ChannelZapKeys::zapDelta(const QKeyEvent& event, data::ChannelZapMapping mapping) {
  const int sign = mapping == data::ChannelZapMapping::standard ? 1 : -1;
  if (isChannelUp(event)) return -sign;
  if (isChannelDown(event)) return sign;
  return 0;
}

}  // namespace tarvio::ui
