#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "sports/preferred_romanian_sports_channels.h"
#include "sports/sport_hub_event_match.h"
#include "sports/sport_hub_iptv_match_audit.h"
#include "sports/sports_event.h"
#include "support/time/clock.h"

namespace tarvio::panel {
class EpgRepository;
}

namespace tarvio::sports {

// The guide's titles of one channel: on air now and next.
struct _EpgSnapshot {
  std::string nowTitle{};
  std::string nextTitle{};
  bool operator==(const _EpgSnapshot&) const = default;
};

// Finds, for every live match, up to six of the user's channels whose names, categories and
// cached guide point to it, best first. Never goes to the network: the channels are the cached
// live lists, the guide is the cached one. Keeps no state between calls.
class SportHubIptvMatcher {
 public:
  using Matches = std::map<std::string, SportHubEventMatch>;  // by event id
  // A channel's cached guide; may throw (that channel then has no snapshot).
  using GuideRead =
      std::function<QCoro::Task<std::vector<data::EpgEntry>>(const data::LiveStream&)>;
  using Snapshots = std::map<std::int64_t, _EpgSnapshot>;  // by stream id

  static constexpr std::size_t kGuideChannels = 12;  // guide reads per call, first pool channels
  static constexpr std::size_t kMaxChannels = 6;
  static constexpr int kKeepScore = 55;
  static constexpr int kGeneralChannelScore = 70;
  // From this many channels the pool and the scoring run off the calling thread.
  static constexpr std::size_t kOffLoopChannels = 1000;

  // One pool channel with everything the scoring reads of it, worked out once per call.
  struct PoolChannel {
    data::LiveStream stream{};
    std::string key{};          // channel key
    std::string categoryKey{};  // empty without a category name
    std::string displayName{};
    std::string displayKey{};  // the channel key of the display name, for duplicates
    std::string qualityLabel{};
    SportChannelPriorityTier tier = SportChannelPriorityTier::unknown;
    bool general = false;             // a general channel that must be confirmed or score 70
    bool romanianFloor = false;       // a Romanian sport channel by name or category
    bool internationalFloor = false;  // an international one
  };

  // `epgRepository` may be null (nothing is confirmed then); it and `audit` must outlive the
  // call. `clock` gives the guide's "now" (the system clock when null).
  static QCoro::Task<Matches> matchLiveEvents(std::vector<data::LiveStream> streams,
                                              std::shared_ptr<panel::EpgRepository> epgRepository,
                                              std::vector<SportsEvent> events,
                                              SportHubIptvMatchAudit* audit = nullptr,
                                              const support::Clock* clock = nullptr);
  // The same over any reader of a channel's cached guide (empty: no guide).
  static QCoro::Task<Matches> matchLiveEvents(std::vector<data::LiveStream> streams,
                                              GuideRead readGuide, std::vector<SportsEvent> events,
                                              SportHubIptvMatchAudit* audit = nullptr,
                                              const support::Clock* clock = nullptr);

  static std::vector<PoolChannel> _sportChannelPool(const std::vector<data::LiveStream>& streams);
  static QCoro::Task<Snapshots> _loadCachedEpgSnapshots(std::vector<data::LiveStream> firstPool,
                                                        GuideRead readGuide, std::int64_t nowSecs);
  // Every live event of `events` scored against the pool: pure.
  static Matches _scoreEvents(const std::vector<PoolChannel>& pool, const Snapshots& snapshots,
                              const std::vector<SportsEvent>& events,
                              SportHubIptvMatchAudit& audit);
  static std::vector<SportHubChannelMatch> _scoreEvent(const SportsEvent& event,
                                                       const std::vector<PoolChannel>& pool,
                                                       const Snapshots& snapshots,
                                                       SportHubIptvMatchAudit& audit);

  // Lower-cased and folded, every character other than a-z, 0-9, "+" and the blank made a
  // blank, trimmed (inner runs kept).
  static std::string _norm(std::string_view text);
  static std::vector<std::string> _teamTokens(std::string_view home, std::string_view away);
  static std::vector<std::string> _countryKeywords(std::string_view country,
                                                   std::string_view league);
  static bool _fuzzyContains(std::string_view text, std::string_view phrase);
  static bool _channelContainsToken(std::string_view text, std::string_view token);
  static int _regionalBoost(const SportsEvent& event, std::string_view leagueId,
                            std::string_view league, std::string_view country,
                            std::string_view channelKey);
  static int _applySportChannelFloor(const SportsEvent& event, std::string_view channelKey,
                                     std::string_view categoryKey, int score);
};

}  // namespace tarvio::sports
