/*
 * Copies the catalogue notice and its translated texts into fields for the view and runs the retry
 * as a coroutine. Provider changes and the end of a retry go through refresh(), which sends
 * changed() only when one of its fields differs.
 */
#include "home/home_catalogue_notice_view_model.h"

#include <QCoro/QCoroTask>

#include "frame/home/home_catalogue_notice.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

HomeCatalogueNoticeViewModel::HomeCatalogueNoticeViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

HomeCatalogueNoticeViewModel::HomeCatalogueNoticeViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(&container);
}

// A retry still waiting then finds its watch expired and leaves the members alone.
HomeCatalogueNoticeViewModel::~HomeCatalogueNoticeViewModel() { m_life.end(); }

void HomeCatalogueNoticeViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(&container);
}

void HomeCatalogueNoticeViewModel::attach(support::state::ProviderContainer* container) {
  if (!container) return;
  m_notice = container->listen(frame::homeCatalogueNoticeProvider,
                               [this](const auto&, const auto&) { refresh(); });
  m_strings =
      container->listen(frame::appStringsProvider, [this](const auto&, const auto&) { refresh(); });
  refresh();
}

void HomeCatalogueNoticeViewModel::refresh() {
  auto* c = container();
  if (!c) return;
  const auto notice = c->read(frame::homeCatalogueNoticeProvider);
  const auto strings = c->read(frame::appStringsProvider);
  const bool failed = notice.shown;
  // While a retry runs the last failure's text stays.
  const QString detail =
      failed ? QString::fromStdString(notice.error) : (m_retrying ? m_detail : QString());
  const QString message = strings.homeCatalogueUnreachable();
  const QString label = strings.homeCatalogueRetry();
  if (failed == m_failed && detail == m_detail && message == m_message && label == m_retryLabel) {
    return;
  }
  m_failed = failed;
  m_detail = detail;
  m_message = message;
  m_retryLabel = label;
  emit changed();
}

void HomeCatalogueNoticeViewModel::retry() {
  auto* c = container();
  // The coroutine runs at once up to its first wait, so m_retrying is already set when a second
  // call comes.
  if (!c || m_retrying) return;
  runRetry(*c);
}

QCoro::Task<void> HomeCatalogueNoticeViewModel::runRetry(
    support::state::ProviderContainer& container) {
  // Taken before the wait, because afterwards `this` may be gone.
  const support::LifeToken::Watch life = m_life.watch();
  m_retrying = true;
  emit changed();
  // An exception leaving here would skip the reset below and block every later retry.
  try {
    auto retrying = frame::retryHomeCatalogue(container);
    co_await std::move(retrying);
  } catch (...) {
    // A retry that fails shows as the notice again.
  }
  if (life.expired()) co_return;
  // Cleared before refresh(), which would otherwise keep the old detail after a success.
  m_retrying = false;
  refresh();
  // refresh() does not compare m_retrying, so its change is announced here.
  emit changed();
}

}  // namespace tarvio::home
