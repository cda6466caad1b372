#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QCoro/QCoroFwd>

#include "catalogue/live_repository.h"
#include "data/records/live_category.h"
#include "frame/catalogue/live_streams_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The channels of the selected live category: the cached list at once, refreshed from the panel
// behind it. An answer that arrives after another category (or none) was selected, or after the
// repository was replaced, is dropped. Calls are not serialised. UI thread only.
class LiveStreamsNotifier : public support::state::StateNotifier<LiveStreamsState> {
 public:
  using RepositoryOf = std::function<std::shared_ptr<catalogue::LiveRepository>()>;
  // The categories' ordinary load, so their counts follow a refreshed list.
  using ReloadCategories = std::function<QCoro::Task<void>()>;

  LiveStreamsNotifier(RepositoryOf repository, ReloadCategories reloadCategories);
  ~LiveStreamsNotifier() override;

  QCoro::Task<void> selectCategory(data::LiveCategory category);
  // Reads the selected list again (the panel's for real categories, the repository's own for
  // the virtual ones), then the categories.
  QCoro::Task<void> refreshCategory();
  QCoro::Task<void> refreshCategoryInBackground(data::LiveCategory category);
  void search(std::string query);
  void clearSelection();

  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

 private:
  // What becomes of an answer: published, dropped (another category, or none, is selected, or
  // the session ended), or asked again (the repository was replaced, the category stayed).
  enum class Fate { publish, drop, askAgain };
  // Static: the notifier may be gone when an answer arrives, and then no member may be called.
  static Fate fateOf(const support::LifeToken::Watch& life, const LiveStreamsNotifier* self,
                     const std::string& categoryId,
                     const std::shared_ptr<catalogue::LiveRepository>& repository);

  RepositoryOf m_repository;
  ReloadCategories m_reloadCategories;
  std::uint64_t m_selections = 0;  // selectCategory and clearSelection calls so far
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
