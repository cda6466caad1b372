#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <QCoro/QCoroFwd>

#include "data/records/home_genre_browse_data.h"
#include "support/coro/life_token.h"
#include "support/state/async_notifier.h"

namespace tarvio::frame {

// The home's genre rows from the local catalogue cache: empty after every session change,
// loaded a moment later for the signed-in account, reloaded when the warm-up asks. A load that
// ends after the account changed publishes nothing; a failed one keeps the rows. UI thread only.
class HomeGenreBrowseNotifier : public support::state::AsyncNotifier<data::HomeGenreBrowseData> {
 public:
  static constexpr int kScanLimit = 3000;
  static constexpr int kFireTvScanLimit = 2000;

  HomeGenreBrowseNotifier();
  ~HomeGenreBrowseNotifier() override;

  QCoro::Task<data::HomeGenreBrowseData> build(support::state::Ref& ref) override;
  QCoro::Task<void> refreshFromNetwork();

 private:
  void deferredLoad(std::int64_t accountId, std::chrono::milliseconds delay);
  QCoro::Task<data::HomeGenreBrowseData> refresh(std::int64_t accountId);

  support::state::Ref* m_ref = nullptr;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
