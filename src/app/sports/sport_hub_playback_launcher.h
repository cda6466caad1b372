#pragma once

#include <vector>

#include <QCoro/QCoroTask>

#include "frame/parental/request_adult_access.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "sports/sport_hub_channel_match.h"
#include "sports/sports_event.h"
#include "support/coro/life_token.h"
#include "support/state/provider_container.h"

namespace tarvio::sports {

// Starts a channel recommended for a match in the live player, with the match's channels as the
// list: the parental gate, the hub's return context, the other players stopped, the playback
// session, then "/player". Keeps no state.
class SportHubPlaybackLauncher {
 public:
  // `screen` is the calling view model's life: once it has gone, the launch stops (and takes
  // back a return context it recorded). `caller` is that screen for the gate's dialog.
  static QCoro::Task<void> launchPlaylist(support::state::ProviderContainer& c,
                                          support::LifeToken::Watch screen,
                                          frame::GateCaller caller, SportsEvent event,
                                          std::vector<SportHubChannelMatch> matches, int position,
                                          frame::SportsHubTab tab, int index, double scrollOffset,
                                          bool fromMatchCenter);
};

}  // namespace tarvio::sports
