/*
 * Publishes empty genre rows at once and fills them later from the local cache. build starts a
 * timer for the signed-in account, and the timer calls refresh, which refreshFromNetwork also
 * uses. Since the account may change or the notifier may go during either wait, the code checks
 * its life token first and then compares the account before publishing.
 */
#include "frame/home/home_genre_browse_notifier.h"

#include <exception>
#include <optional>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QTimer>

#include "catalogue/home_genre_browse_repository.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/home/home_trending_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "frame/startup/startup_providers.h"
#include "support/log/redact.h"
#include "support/state/ref.h"

namespace tarvio::frame {

namespace {
Q_LOGGING_CATEGORY(lcHomeGenreBrowse, "HomeGenreBrowse")
}

HomeGenreBrowseNotifier::HomeGenreBrowseNotifier() = default;
HomeGenreBrowseNotifier::~HomeGenreBrowseNotifier() = default;

QCoro::Task<data::HomeGenreBrowseData> HomeGenreBrowseNotifier::build(support::state::Ref& ref) {
  // Kept for the timer and for later refreshes, which run after build has returned.
  m_ref = &ref;
  // Watched and not just read, so a change of session or delay runs build again and the rows start
  // empty.
  const auto auth = ref.watch(authProvider);
  const auto delay = ref.watch(homeGenreBrowseDelayProvider);
  if (const auto account = accountIdOf(auth); account && auth.status == AuthStatus::authenticated) {
    deferredLoad(*account, delay);
  }
  co_return data::HomeGenreBrowseData{};
}

void HomeGenreBrowseNotifier::deferredLoad(std::int64_t accountId,
                                           std::chrono::milliseconds delay) {
  const support::LifeToken::Watch life = m_life.watch();
  QTimer::singleShot(delay, [this, life, accountId] {
    // The timer has no context object that would cancel it, so this check alone keeps the callback
    // from using a destroyed notifier.
    if (life.expired()) return;
    // Only for the account it was started for.
    if (accountIdOf(m_ref->read(authProvider)) != accountId) return;
    // The returned task is not awaited; the rows reach the state through setData inside refresh.
    refresh(accountId);
  });
}

QCoro::Task<data::HomeGenreBrowseData> HomeGenreBrowseNotifier::refresh(std::int64_t accountId) {
  const support::LifeToken::Watch life = m_life.watch();
  // A device answer that is not there yet counts as no Fire TV, which gives the limit of 3000 and
  // not 2000.
  const auto fireTv = m_ref->read(isFireTvDeviceProvider).value().value_or(false);
  auto database = m_ref->read(databaseHelperProvider);
  const auto* clock = m_ref->read(clockProvider);
  catalogue::HomeGenreBrowseRepository repository(accountId, fireTv ? kFireTvScanLimit : kScanLimit,
                                                  *database, *clock);
  std::exception_ptr failure;
  try {
    auto rows = co_await repository.loadFromCache();
    if (life.expired()) co_return data::HomeGenreBrowseData{};
    // Rows of an account that was left meanwhile are returned but not published.
    if (accountIdOf(m_ref->read(authProvider)) == accountId) setData(rows);
    co_return rows;
  } catch (...) {
    // Only stored here, so that the life check below comes before anything else is done about the
    // failure.
    failure = std::current_exception();
  }
  if (life.expired()) co_return data::HomeGenreBrowseData{};
  // Stays as the text when something other than a std::exception was thrown.
  std::string what = "unknown error";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  qCWarning(lcHomeGenreBrowse).noquote()
      << "homeGenreBrowse refresh failed: " << QString::fromStdString(support::log::redact(what));
  co_return current().value_or(data::HomeGenreBrowseData{});
}

QCoro::Task<void> HomeGenreBrowseNotifier::refreshFromNetwork() {
  // The repository only serves as a condition and is not used for loading: refresh reads the
  // cache. Before the first build there is no m_ref, and the call does nothing.
  auto repository = m_ref ? m_ref->read(vodRepositoryProvider) : nullptr;
  if (!repository) co_return;
  const auto account = accountIdOf(m_ref->read(authProvider));
  if (!account) co_return;
  // Comes after the checks, so the state turns to loading only when a load follows.
  publishLoading();
  co_await refresh(*account);
}

}  // namespace tarvio::frame
