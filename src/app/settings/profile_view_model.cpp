/*
 * Mirrors the sign-in state and the account snapshot for a page, and runs refresh and sign-out.
 * Two listeners set up in attach store each new value and raise changed(). The actions do not
 * write these values themselves: they call the auth notifier or invalidate the snapshot, and the
 * outcome comes back through the listeners.
 */
#include "settings/profile_view_model.h"

#include <exception>

#include <QCoro/QCoroTask>

#include "data/config/cinema_shell_config.h"
#include "frame/common/frame_log.h"
#include "frame/routes/router_providers.h"
#include "frame/session/account_snapshot_provider.h"
#include "frame/session/auth_notifier.h"
#include "frame/session/auth_providers.h"
#include "settings/account_panel_rows.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

ProfileViewModel::ProfileViewModel(QObject* parent) : ScopedViewModel(parent) {}

ProfileViewModel::ProfileViewModel(support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

// Ends the life token so that a signOut still waiting can tell that its object is gone.
ProfileViewModel::~ProfileViewModel() { m_life.end(); }

void ProfileViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void ProfileViewModel::attach() {
  m_authWatch = m_container->listen(
      frame::authProvider,
      [this](const auto&, const frame::AuthState& next) {
        m_auth = next;
        emit changed();
      },
      true);
  m_accountWatch = m_container->listen(
      frame::accountSnapshotProvider,
      [this](const auto&, const support::state::AsyncValue<frame::AccountSnapshot>& next) {
        showAccount(next);
      },
      true);
}

void ProfileViewModel::showAccount(
    const support::state::AsyncValue<frame::AccountSnapshot>& account) {
  m_account = account;
  // Only a state with data replaces the rows. While loading or after a failure the last rows stay,
  // and changed() still goes out for the new status.
  if (account.isData()) m_rows.setRows(AccountPanelRows::of(*account.value()));
  emit changed();
}

QString ProfileViewModel::authError() const {
  return m_auth.error ? QString::fromStdString(*m_auth.error) : QString();
}

QString ProfileViewModel::accountError() const {
  if (!hasFailed()) return {};
  return QStringLiteral("Account: ") + QString::fromStdString(m_account.errorText());
}

bool ProfileViewModel::transparent() { return data::cosmicShellBackdropEnabled(); }

void ProfileViewModel::refresh() {
  // A second call during a running refresh does nothing.
  if (!m_container || refreshing()) return;
  m_container->invalidate(frame::accountSnapshotProvider);
  auto task = m_container->notifier(frame::authProvider).refresh();
  // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
  Q_UNUSED(task);
}

void ProfileViewModel::logout() {
  if (!m_container) return;
  signOut(Self(this));
}

QCoro::Task<void> ProfileViewModel::signOut(Self self) {
  // The token and the router are taken before the await, because self may be null after it.
  const auto life = self->m_life.watch();
  auto router = self->m_container->read(frame::appRouterProvider);
  try {
    co_await self->m_container->notifier(frame::authProvider).logout();
  } catch (const std::exception& e) {
    // A failed sign-out is logged and does not keep the user from the login page.
    qCWarning(lcFrameSettings) << "Sign-out failed:" << e.what();
  }
  // The object must still exist and m_shown must be set, or a late answer would move the user away
  // from another page.
  if (!life.alive() || !self || !self->m_shown) co_return;
  router->go("/login");
}

}  // namespace tarvio::settings
