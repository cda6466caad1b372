#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/series_list_item.h"
#include "data/records/top_content_response.h"
#include "data/records/vod_stream.h"
#include "frame/home/top_content_home.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The home's top rows: the account's cached answer at once as stand-ins, then resolved against
// the catalogue, with the newest movies and series where the operator names none. Only a
// non-empty value is ever published, but for the reset of an account change, after which no
// load begun for the previous account publishes anything. UI thread only.
class TopContentHomeNotifier : public support::state::StateNotifier<TopContentHome> {
 public:
  static constexpr int kFallbackSize = 10;

  explicit TopContentHomeNotifier(support::state::ProviderContainer& container);
  ~TopContentHomeNotifier() override;

  // The signed-in account's cached answer (account 0 without a session); without one, asks the
  // panel instead.
  QCoro::Task<void> warmFromCache();
  // A fresh answer from the operator's panel, cached when it names anything; without an answer
  // the newest-items stand-ins are still worked out.
  QCoro::Task<void> refreshFromNetwork();
  // Empty rows, and every running load is dropped.
  void reset();
  // When made: the cache, a moment later (the builder of its provider is still running).
  void scheduleWarm() { schedule(false); }
  // After a sign-in: the cache, then the panel, once the session's repositories exist.
  void scheduleSessionLoad() { schedule(true); }

 private:
  struct Turn {
    std::uint64_t generation = 0;
    std::int64_t accountId = 0;
  };

  void schedule(bool refresh);
  Turn begin() const;
  // Publishes a non-empty value of a turn that is still current.
  void publish(TopContentHome home, const Turn& turn);
  QCoro::Task<TopContentHome> resolveFromRaw(std::optional<data::TopContentResponse> response);
  QCoro::Task<TopContentHome> applyCatalogFallback(TopContentHome home);
  QCoro::Task<std::vector<data::VodStream>> fallbackTopMovies();
  QCoro::Task<std::vector<data::SeriesListItem>> fallbackTopSeries();
  QCoro::Task<void> enrichFromRaw(data::TopContentResponse response, Turn turn);
  QCoro::Task<void> loadCatalogFallback(Turn turn);

  support::state::ProviderContainer& m_container;
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
