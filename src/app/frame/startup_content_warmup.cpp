#include "frame/startup_content_warmup.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "frame/app_preferences_provider.h"
#include "frame/frame_log.h"
#include "frame/live_providers.h"
#include "frame/startup_providers.h"
#include "support/log/redact.h"

namespace tarvio::frame {

namespace {

// The live category the browse screens open on: the remembered one while it is listed, else the
// first (of the panel's own) whose channels are cached. Never asks the panel.
QCoro::Task<std::optional<data::LiveCategory>> categoryToRestore(
    std::shared_ptr<catalogue::LiveRepository> repository,
    std::vector<data::LiveCategory> categories, std::optional<std::string> remembered) {
  if (remembered) {
    const auto it = std::find_if(categories.begin(), categories.end(),
                                 [&](const auto& cat) { return cat.categoryId == *remembered; });
    if (it != categories.end()) co_return *it;
  }
  for (const auto& category : categories) {
    if (category.isVirtual) continue;
    auto peek = repository->peekStreamsForCategory(category.categoryId, category.categoryName);
    const auto cached = co_await std::move(peek);
    if (!cached.empty()) co_return category;
  }
  co_return std::nullopt;
}

}  // namespace

QCoro::Task<void> StartupContentWarmup::warm(support::state::ProviderContainer& c) {
  reportStartupMilestone(c, 0);
  reportStartupMilestone(c, 1);

  // The categories: the cached list at once (refreshed behind it), the panel only for an empty one.
  // A second try when the first answer was dropped: the session's refresh, landing meanwhile,
  // replaced the repository it was asked through.
  for (int attempt = 0; attempt < 2 && c.read(liveCategoriesProvider).categories.empty();
       ++attempt) {
    const auto asked = c.read(liveRepositoryProvider);
    auto loading = c.notifier(liveCategoriesProvider).load();
    co_await std::move(loading);
    if (c.read(liveRepositoryProvider) == asked) break;
  }
  reportStartupMilestone(c, 3);

  // The browse position.
  auto repository = c.read(liveRepositoryProvider);
  if (repository) {
    try {
      const auto remembered = c.read(navigationMemoryProvider).lastLiveCategoryId;
      const auto listed = c.read(liveCategoriesProvider).categories;
      auto choosing = categoryToRestore(repository, listed, remembered);
      const auto category = co_await std::move(choosing);
      if (category) {
        auto selecting = c.notifier(liveStreamsProvider).selectCategory(*category);
        co_await std::move(selecting);
      }
    } catch (const std::exception& e) {
      qCWarning(lcStartupWarmup).noquote()
          << QStringLiteral("browse restore skipped: ") +
                 QString::fromStdString(support::log::redact(e.what()));
    }
  }
  reportStartupMilestone(c, 4);
  reportStartupMilestone(c, 5);
  markContentCacheReady(c);
}

}  // namespace tarvio::frame
