/*
 * Derives one notice from the three category lists and offers the retry that goes with it. The
 * provider watches the lists and reports the first failure over an empty one; retryHomeCatalogue
 * loads them again, reads the same notice to see whether that worked, and only then restores the
 * browse state and refreshes the home's rows. A life token kept in the container tells the
 * coroutine after each wait whether the container may still be used.
 */
#include "frame/home/home_catalogue_notice.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/frame_log.h"
#include "frame/home/home_trending_providers.h"
#include "frame/home/top_content_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_browse_restore.h"
#include "support/coro/all_of.h"
#include "support/coro/life_token.h"
#include "support/log/redact.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

template <class State>
void noteFailure(HomeCatalogueNotice& notice, const State& state) {
  // The first failure stays: if live and series both failed, the text is the live one's. An empty
  // list without an error is not a failure.
  if (notice.shown || !state.categories.empty() || !state.error) return;
  notice.shown = true;
  notice.error = *state.error;
}

// Goes with its container: a retry that waited reads nothing of a container that went meanwhile.
const support::state::Provider<std::shared_ptr<support::LifeToken>> retryLifeProvider(
    "homeCatalogueRetryLifeProvider", [](Ref&) { return std::make_shared<support::LifeToken>(); });

}  // namespace

const support::state::Provider<HomeCatalogueNotice> homeCatalogueNoticeProvider(
    "homeCatalogueNoticeProvider", [](Ref& ref) {
      HomeCatalogueNotice notice;
      // All three lists are watched on every run, even after the first has failed, so a change in
      // any of them renews the notice.
      noteFailure(notice, ref.watch(liveCategoriesProvider));
      noteFailure(notice, ref.watch(vodCategoriesProvider));
      noteFailure(notice, ref.watch(seriesCategoriesProvider));
      return notice;
    });

QCoro::Task<void> retryHomeCatalogue(ProviderContainer& c) {
  if (c.read(authProvider).status != AuthStatus::authenticated) co_return;
  // Taken before the first wait, while the container is certainly there.
  const support::LifeToken::Watch life = c.read(retryLifeProvider)->watch();
  std::vector<QCoro::Task<void>> loads;
  loads.push_back(c.notifier(liveCategoriesProvider).load());
  loads.push_back(c.notifier(vodCategoriesProvider).load());
  loads.push_back(c.notifier(seriesCategoriesProvider).load());
  auto loading = support::allOf(std::move(loads));
  co_await std::move(loading);
  // The life check has to come first, as reading the notice already uses the container. If the
  // notice is still shown, the rows are left alone.
  if (life.expired() || c.read(homeCatalogueNoticeProvider).shown) co_return;
  try {
    auto restoring = StartupBrowseRestore::apply(c);
    co_await std::move(restoring);
    // Checked again because the restore may have waited too, and the next lines use the container.
    if (life.expired()) co_return;
    std::vector<QCoro::Task<void>> rows;
    rows.push_back(c.notifier(topContentHomeProvider).refreshFromNetwork());
    rows.push_back(c.notifier(homeGenreBrowseProvider).refreshFromNetwork());
    auto refreshing = support::allOf(std::move(rows));
    co_await std::move(refreshing);
  } catch (const std::exception& error) {
    // The lists came; rows that fail keep what they show.
    if (!life.expired()) {
      qCWarning(lcStartupWarmup).noquote()
          << QStringLiteral("home rows after a retry: ") +
                 QString::fromStdString(support::log::redact(error.what()));
    }
  }
}

}  // namespace tarvio::frame
