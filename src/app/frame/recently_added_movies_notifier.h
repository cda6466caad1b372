#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/vod_repository.h"
#include "data/records/vod_stream.h"
#include "support/state/async_notifier.h"

namespace tarvio::frame {

// The newest movies for the home: the cache at once with the panel's list behind it, or the
// panel's when nothing is cached; the football event's recordings left out. Rebuilt whenever
// the repository changes. UI thread only.
class RecentlyAddedMoviesNotifier
    : public support::state::AsyncNotifier<std::vector<data::VodStream>> {
 public:
  static constexpr int kLimit = 50;
  static constexpr std::string_view kExcludedName = "FIFA.World.Cup.2026";

  RecentlyAddedMoviesNotifier();
  ~RecentlyAddedMoviesNotifier() override;

  QCoro::Task<std::vector<data::VodStream>> build(support::state::Ref& ref) override;
  // The start-up's warm-up: publishes a non-empty cached list.
  QCoro::Task<void> warmFromCache();

  static bool isExcluded(const data::VodStream& movie);
  static std::vector<data::VodStream> filtered(std::vector<data::VodStream> movies);

 private:
  QCoro::Task<std::vector<data::VodStream>> refresh(
      std::shared_ptr<catalogue::VodRepository> repository);

  std::weak_ptr<catalogue::VodRepository> m_repository;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace tarvio::frame
