#pragma once

#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/session/account_snapshot.h"
#include "frame/session/auth_state.h"
#include "settings/account_panel_row.h"
#include "support/coro/life_token.h"
#include "support/state/async_value.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::settings {

// The profile screen: the signed-in account's card from the account summary, the session's
// refresh and the sign-out, which leads to the sign-in step once the screen is still shown.
// UI thread only.
class ProfileViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(QString authError READ authError NOTIFY changed)
  Q_PROPERTY(bool accountLoading READ accountLoading NOTIFY changed)
  Q_PROPERTY(QString accountError READ accountError NOTIFY changed)
  Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(bool transparent READ transparent CONSTANT)

 public:
  explicit ProfileViewModel(QObject* parent = nullptr);
  explicit ProfileViewModel(support::state::ProviderContainer& container,
                            QObject* parent = nullptr);
  ~ProfileViewModel() override;

  bool hasSession() const { return m_auth.session.has_value(); }
  // The authentication is loading: the refresh is disabled.
  bool refreshing() const { return m_auth.status == frame::AuthStatus::loading; }
  QString authError() const;
  bool accountLoading() const { return m_account.isLoading() || (!hasAccount() && !hasFailed()); }
  // "Account: " and the summary's failure, "" without one.
  QString accountError() const;
  bool hasAccount() const { return !m_account.isLoading() && m_account.isData(); }
  ui::RecordListModelBase* rows() { return &m_rows; }
  const std::vector<AccountPanelRow>& rowList() const { return m_rows.rows(); }
  // The cinematic shell backdrop shows through.
  static bool transparent();

  Q_INVOKABLE void refresh();
  Q_INVOKABLE void logout();
  // The screen went: a sign-out that ends later navigates nowhere.
  Q_INVOKABLE void leave() { m_shown = false; }

 signals:
  void changed();

 private:
  using Self = QPointer<ProfileViewModel>;
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  bool hasFailed() const { return !m_account.isLoading() && m_account.hasError(); }
  void showAccount(const support::state::AsyncValue<frame::AccountSnapshot>& account);
  static QCoro::Task<void> signOut(Self self);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_authWatch;
  support::state::Subscription m_accountWatch;
  frame::AuthState m_auth;
  support::state::AsyncValue<frame::AccountSnapshot> m_account =
      support::state::AsyncValue<frame::AccountSnapshot>::loading();
  ui::RecordListModel<AccountPanelRow> m_rows;
  support::LifeToken m_life;
  bool m_shown = true;
};

}  // namespace tarvio::settings
