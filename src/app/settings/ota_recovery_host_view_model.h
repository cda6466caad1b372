#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"

namespace tarvio::settings {

// The shell's update recovery host: after the host's first frame, once, it loads the update
// state and asks whether a crash recovery would be offered; a yes is remembered so the question
// is not asked again. It shows nothing. UI thread only.
class OtaRecoveryHostViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The host's item: its first frame starts the decision.
  Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY changed)
  Q_PROPERTY(bool decided READ decided NOTIFY changed)
  Q_PROPERTY(bool offersRecovery READ offersRecovery NOTIFY changed)

 public:
  explicit OtaRecoveryHostViewModel(QObject* parent = nullptr);
  ~OtaRecoveryHostViewModel() override;

  QQuickItem* host() const { return m_host; }
  void setHost(QQuickItem* host);
  bool decided() const { return m_decided; }
  bool offersRecovery() const { return m_offersRecovery; }
  // Decisions of any host still running (a test waits for none before the process ends, since a
  // load left waiting at exit is a leak).
  static int decisionsInFlight();

 signals:
  void changed();

 private:
  using Self = QPointer<OtaRecoveryHostViewModel>;
  void servicesArrived(support::state::ProviderContainer& container) override;
  void startWhenShown();
  static QCoro::Task<void> decide(Self self);

  support::state::ProviderContainer* m_container = nullptr;
  QPointer<QQuickItem> m_host;
  support::LifeToken m_life;
  bool m_started = false;
  bool m_decided = false;
  bool m_offersRecovery = false;
};

}  // namespace tarvio::settings
