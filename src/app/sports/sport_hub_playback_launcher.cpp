/*
 * Carries a chosen channel from the match's list to the live player. It suspends twice, for the
 * parental gate and for the other players to stop, and checks `screen` after each wait because the
 * calling screen may have gone. The playback session is stored before the route is pushed, so the
 * player's page finds it in place.
 */
#include "sports/sport_hub_playback_launcher.h"

#include <optional>
#include <string>
#include <utility>

#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "playback/global_playback_gate.h"
#include "support/router/router.h"

namespace tarvio::sports {

QCoro::Task<void> SportHubPlaybackLauncher::launchPlaylist(
    support::state::ProviderContainer& c, support::LifeToken::Watch screen,
    frame::GateCaller caller, SportsEvent event, std::vector<SportHubChannelMatch> matches,
    int position, frame::SportsHubTab tab, int index, double scrollOffset, bool fromMatchCenter) {
  // Also covers an empty list, where position 0 already fails the size test. The cast comes after
  // the sign test, as a negative value would turn into a huge index.
  if (position < 0 || static_cast<std::size_t>(position) >= matches.size()) co_return;
  std::vector<data::LiveStream> channels;
  channels.reserve(matches.size());
  for (auto& match : matches) channels.push_back(std::move(match.stream));
  // Refers into `channels`, so it must not be used once the list has been moved into the playback
  // session.
  const data::LiveStream& chosen = channels[static_cast<std::size_t>(position)];

  std::string label = "sport_hub:" + std::to_string(chosen.streamId);
  std::optional<std::string> categoryName = chosen.categoryName;
  const bool allowed = co_await frame::requestAdultAccess(c, std::move(label), chosen.isAdult,
                                                          std::move(categoryName), caller);
  // Nothing has been recorded yet, so a refusal or a closed screen needs no undoing here.
  if (!allowed || !screen.alive()) co_return;

  frame::markSportHubPendingReturn(
      c, frame::SportHubReturnContext{tab, event.id, index, scrollOffset, fromMatchCenter});
  co_await playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::live);
  if (!screen.alive()) {
    // A context left behind would send the next exit of a player started elsewhere to a hub
    // that is not there, and skip that player's last-browse save.
    frame::clearSportHubPendingReturn(c);
    co_return;
  }
  std::string title = event.league.empty() ? std::string("Sport") : event.league;
  frame::setPlaybackSession(c, std::move(channels), position, std::nullopt, std::move(title));
  c.read(frame::appRouterProvider)->push("/player");
}

}  // namespace tarvio::sports
