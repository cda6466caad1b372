#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/live_repository.h"
#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "frame/guide/channel_epg_state.h"
#include "panel/guide/epg_repository.h"
#include "support/coro/life_token.h"
#include "support/state/shared_list.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// Now and next for the channels the screens show: the local guide cache at once, then the
// network behind it, the top of the list first and the rest slowly. A failed or blank answer
// never removes a known programme. Passes may overlap; each merges into the current maps. A
// pass begun before clear() or under a replaced repository merges nothing. UI thread only.
class ChannelEpgNotifier : public support::state::StateNotifier<ChannelEpgState> {
 public:
  using Entries = std::map<std::int64_t, std::optional<data::EpgEntry>>;
  using EpgRepositoryOf = std::function<std::shared_ptr<panel::EpgRepository>()>;
  using LiveRepositoryOf = std::function<std::shared_ptr<catalogue::LiveRepository>()>;
  // What the failure text must not show (the account's user name and password).
  using Secrets = std::function<std::vector<std::string>()>;
  // The channels a pass follows, shared with the list they came from.
  using Streams = support::state::SharedList<data::LiveStream>;

  static constexpr std::size_t kFirstPass = 40;
  static constexpr std::size_t kSlowBatch = 10;
  static constexpr std::chrono::milliseconds kSlowPause{120};
  static constexpr std::size_t kForcedParallel = 5;
  // The cache is read for this many channels a turn of the event loop.
  static constexpr std::size_t kHydrateSlice = 1000;

  static constexpr const char* kNoRepositoryText = "Conectează-te la cont pentru EPG.";
  static constexpr const char* kNoChannelsText = "Niciun canal în listă — reîncarcă listele.";
  static constexpr const char* kDoneText = "EPG salvat: ";
  static constexpr const char* kFailedText = "EPG download eșuat: ";

  ChannelEpgNotifier(EpgRepositoryOf epg, LiveRepositoryOf live, Secrets secrets,
                     std::chrono::milliseconds slowPause = kSlowPause);
  ~ChannelEpgNotifier() override;

  // Cache only.
  QCoro::Task<void> hydrateForStreams(Streams streams);
  // The cache, then the network without waiting for it.
  QCoro::Task<void> applyStreams(Streams streams);
  QCoro::Task<void> loadForStreams(Streams streams);
  // The first kFirstPass channels, then the rest in slow batches.
  QCoro::Task<void> refreshInBackground(Streams streams);
  // The channels from `from` on, in slow batches.
  QCoro::Task<void> refreshRemainingInBackground(Streams streams, std::size_t from = 0);
  // The whole list from the network, kForcedParallel channels at a time.
  QCoro::Task<void> forceNetworkRefresh(std::vector<data::LiveStream> streams);
  QCoro::Task<void> prioritizeStream(data::LiveStream stream);
  QCoro::Task<void> hydrateEntireAccountCache();
  // Every channel of the account; the outcome as a text for the user.
  QCoro::Task<std::string> forceDownloadAllDeviceEpg();
  void clear();

  void mergeMaps(const Entries& now, const Entries& next);
  static std::map<std::int64_t, std::string> sourcesFromNow(const Entries& now);
  // A merge keeps only entries with a title or a time range.
  static bool isShowable(const data::EpgEntry& entry);

  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

 private:
  // A pass's right to merge: the notifier lives, nothing cleared it, the repository is the one
  // it began with.
  struct Pass {
    support::LifeToken::Watch life;
    std::uint64_t generation;
    std::shared_ptr<panel::EpgRepository> repository;
  };
  Pass begin(std::shared_ptr<panel::EpgRepository> repository) const;
  // Checked after every wait before any member is called (a call on a gone notifier is one).
  static bool gone(const Pass& pass);
  // Only while not gone.
  bool mayMerge(const Pass& pass) const;
  QCoro::Task<void> hydrate(Pass pass, Streams streams);
  QCoro::Task<std::string> downloadAll(Pass pass, std::shared_ptr<catalogue::LiveRepository> live);

  EpgRepositoryOf m_epg;
  LiveRepositoryOf m_live;
  Secrets m_secrets;
  std::chrono::milliseconds m_slowPause;
  bool m_indexesWarmed = false;
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
