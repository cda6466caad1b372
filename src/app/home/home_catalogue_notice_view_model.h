#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The home's word when its lists could not come from the panel: what happened, the failure's own
// text, and a retry that runs the catalogue load again. It stays shown while a retry runs, and
// goes once the lists came (a refresh failing over shown lists never brings it).
class HomeCatalogueNoticeViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(bool retrying READ retrying NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString detail READ detail NOTIFY changed)
  Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY changed)

 public:
  explicit HomeCatalogueNoticeViewModel(QObject* parent = nullptr);
  explicit HomeCatalogueNoticeViewModel(support::state::ProviderContainer& container,
                                        QObject* parent = nullptr);
  ~HomeCatalogueNoticeViewModel() override;

  bool shown() const { return m_failed || m_retrying; }
  bool retrying() const { return m_retrying; }
  QString message() const { return m_message; }
  QString detail() const { return m_detail; }
  QString retryLabel() const { return m_retryLabel; }

  // Runs the catalogue load again; nothing while one runs or without a container.
  Q_INVOKABLE void retry();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach(support::state::ProviderContainer* container);
  void refresh();
  QCoro::Task<void> runRetry(support::state::ProviderContainer& container);

  support::state::Subscription m_notice;
  support::state::Subscription m_strings;
  bool m_failed = false;
  bool m_retrying = false;
  QString m_message;
  QString m_detail;
  QString m_retryLabel;
  support::LifeToken m_life;
};

}  // namespace tarvio::home
