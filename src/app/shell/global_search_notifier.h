#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "shell/global_search_results.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::shell {

// Searches the account's live channels, movies and series, one section after the other, and
// publishes the results. Every section runs in its own turn of the event loop, so a keystroke
// never holds the loop for all three. A repository that is missing (no session) gives an empty
// section; one that fails gives an empty section too, logged, and the others still run. A search
// overtaken by a newer one stops at its next wait and publishes nothing. UI thread only.
class GlobalSearchNotifier : public support::state::StateNotifier<GlobalSearchResults> {
 public:
  static constexpr std::size_t kLiveLimit = 80;

  struct Sources {
    std::shared_ptr<catalogue::LiveRepository> live;
    std::shared_ptr<catalogue::VodRepository> movies;
    std::shared_ptr<catalogue::SeriesRepository> series;
    bool operator==(const Sources&) const = default;
  };

  explicit GlobalSearchNotifier(std::function<Sources()> sources);
  ~GlobalSearchNotifier() override;

  // Completes once the results are published, or once a newer search has overtaken this one.
  QCoro::Task<void> search(std::string query);
  void clear();
  // The screen opened: reads the channel list it holds while it is open (and the movie and
  // series search indexes) ahead of the first keystroke.
  QCoro::Task<void> prepare();
  // The screen closed: the held channel list goes.
  void releaseHeldLive();

  // The channels whose name, or else category name, holds the text; the first 80.
  static std::vector<data::LiveStream> matchLive(const std::vector<data::LiveStream>& all,
                                                 const std::string& text);

 private:
  using LiveList = std::shared_ptr<const std::vector<data::LiveStream>>;
  struct HeldLive {
    std::weak_ptr<catalogue::LiveRepository> from;
    LiveList list;
    std::vector<std::string> foldedNames;
    std::vector<std::string> foldedCategories;
  };

  static std::shared_ptr<HeldLive> fold(const std::shared_ptr<catalogue::LiveRepository>& from,
                                        LiveList list);
  static std::vector<data::LiveStream> match(const HeldLive& held, const std::string& text);
  // The held list of that repository, read when none is held for it.
  QCoro::Task<std::shared_ptr<HeldLive>> heldLive(
      std::shared_ptr<catalogue::LiveRepository> repository);

  std::function<Sources()> m_sources;
  std::uint64_t m_generation = 0;
  std::shared_ptr<HeldLive> m_held;
  support::LifeToken m_life;
};

}  // namespace tarvio::shell
