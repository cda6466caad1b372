/*
 * Supplies two values for the home page's sport card from cached live scores: a preview of one
 * featured match with a channel that carries it, and a count of World Cup matches in play.
 * sportHomeCardOverrides binds the two builders to the frame's providers. Both load their scores
 * through cachedLiveScores, and both filter on isLive themselves. The preview then goes from the
 * best-scored event to the user's sport channels and the matcher, and ends with no value as soon
 * as one step finds nothing.
 */
#include "sports/sport_home_card_providers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QString>

#include "frame/catalogue/live_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/sports/sport_home_providers.h"
#include "frame/startup/startup_providers.h"
#include "sports/sport_hub_iptv_matcher.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sports_hub_cache_service.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_world_cup.h"

namespace tarvio::sports {

using support::state::Ref;

namespace {

// The cached live scores with stale rows allowed; empty when there are none.
QCoro::Task<std::vector<SportsEvent>> cachedLiveScores(
    std::shared_ptr<SportsHubDatabaseHelper> helper, const support::Clock* clock,
    std::shared_ptr<SportsHubDiagnostics> diagnostics) {
  // The shared pointers are taken by value, so they live in the coroutine's frame and keep the
  // helper and diagnostics alive across the wait. The clock is a plain pointer and has to outlive
  // it.
  SportsHubCacheService cache(*helper, *clock, diagnostics.get());
  auto scores = co_await cache.getLiveScores(true);
  co_return scores ? std::move(*scores) : std::vector<SportsEvent>{};
}

QCoro::Task<std::optional<frame::SportHomeLivePreview>> buildPreview(Ref& ref) {
  // Everything needed from ref is fetched before the first co_await, since ref is only a reference
  // and nothing here keeps it alive while the coroutine is suspended.
  auto repository = ref.watch(frame::liveRepositoryProvider);
  if (!repository) co_return std::nullopt;
  auto epgRepository = ref.read(frame::epgRepositoryProvider);
  auto helper = ref.read(sportsHubDatabaseHelperProvider);
  auto diagnostics = ref.read(sportsHubDiagnosticsProvider);
  const support::Clock* clock = ref.read(frame::clockProvider);

  std::vector<SportsEvent> live =
      co_await cachedLiveScores(std::move(helper), clock, std::move(diagnostics));
  // Must come before the pick: _pickFeaturedLive compares scores only and does not check that an
  // event is live.
  std::erase_if(live, [](const SportsEvent& e) { return !e.isLive(); });
  std::optional<SportsEvent> featured = _pickFeaturedLive(live);
  if (!featured) co_return std::nullopt;
  std::vector<data::LiveStream> pool = co_await _sportChannelsFromCategoryCache(repository);
  if (pool.empty()) co_return std::nullopt;
  // Only the featured event is matched. If no channel carries it, the next best is not tried and
  // there is no preview. It is copied because its teams and minute are still needed below.
  std::vector<SportsEvent> alone{*featured};
  const auto matches = co_await SportHubIptvMatcher::matchLiveEvents(
      std::move(pool), std::move(epgRepository), std::move(alone), nullptr, clock);
  const auto entry = matches.find(featured->id);
  // The check for no channels also guards the front() call below.
  if (entry == matches.end() || !entry->second.showBadge() || entry->second.channels.empty()) {
    co_return std::nullopt;
  }
  const auto minute = featured->minuteLabel();
  co_return frame::SportHomeLivePreview{
      QString::fromStdString(featured->homeTeam), QString::fromStdString(featured->awayTeam),
      minute ? std::optional<QString>(QString::fromStdString(*minute)) : std::nullopt,
      QString::fromStdString(entry->second.channels.front().displayName)};
}

QCoro::Task<int> buildWorldCupLive(Ref& ref) {
  const support::Clock* clock = ref.read(frame::clockProvider);
  // Outside the tournament the answer is 0 without opening the cache.
  if (!SportsWorldCup::isHighlightPeriod(*clock)) co_return 0;
  auto helper = ref.read(sportsHubDatabaseHelperProvider);
  auto diagnostics = ref.read(sportsHubDiagnosticsProvider);
  const std::vector<SportsEvent> scores =
      co_await cachedLiveScores(std::move(helper), clock, std::move(diagnostics));
  co_return static_cast<int>(std::count_if(scores.begin(), scores.end(), [](const SportsEvent& e) {
    return e.isLive() && SportsWorldCup::isWorldCupEvent(e);
  }));
}

}  // namespace

int _featuredLiveScore(const SportsEvent& event) {
  const bool score = event.hasScore();
  const bool minute = event.minuteLabel().has_value();
  // The league can outweigh a missing minute: a Champions League match with a score only gets 20 +
  // 12 = 32 and beats one with score and minute in an unlisted league, at 30. A Superliga match
  // with both gets 45.
  int total = score ? (minute ? 30 : 20) : (minute ? 10 : 0);
  const std::string league = QString::fromStdString(event.league).toLower().toStdString();
  const auto has = [&league](const char* word) { return league.find(word) != std::string::npos; };
  // Either name adds the bonus once. These are substring searches in the lower-cased league name.
  if (has("superliga") || has("liga 1")) total += 15;
  if (has("world cup") || has("champions")) total += 12;
  return total;
}

std::optional<SportsEvent> _pickFeaturedLive(const std::vector<SportsEvent>& events) {
  // Without this, max_element would return end() and the dereference below would be invalid.
  if (events.empty()) return std::nullopt;
  const auto best = std::max_element(events.begin(), events.end(),
                                     [](const SportsEvent& a, const SportsEvent& b) {
                                       return _featuredLiveScore(a) < _featuredLiveScore(b);
                                     });
  return *best;
}

std::vector<support::state::ProviderOverride> sportHomeCardOverrides() {
  return {frame::sportHomeLivePreviewProvider.overrideWith(buildPreview),
          frame::sportHomeWorldCupLiveProvider.overrideWith(buildWorldCupLive)};
}

}  // namespace tarvio::sports
