#pragma once

#include <QKeyEvent>

#include "data/options/channel_zap_mapping.h"

namespace tarvio::ui {

// The channel keys of the live player.
class ChannelZapKeys {
 public:
  // ArrowUp or ChannelUp; ArrowDown or ChannelDown.
  static bool isChannelUp(const QKeyEvent& event);
  static bool isChannelDown(const QKeyEvent& event);
  // The step in the playing list: 0 for any other key; standard: up -1, down +1; inverted: up
  // +1, down -1.
  static int zapDelta(const QKeyEvent& event, data::ChannelZapMapping mapping);
};

}  // namespace tarvio::ui
