#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"
#include "ui/controls/tv_window_frames.h"

namespace tarvio::settings {

// The shell's update recovery host: after its window's next frame, once, it loads the update
// state and asks whether a crash recovery would be offered; a yes is remembered so the question
// is not asked again. It shows nothing. UI thread only.
class OtaRecoveryHostViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The host's window, which QML binds (`window: host.Window.window`): its next frame starts the
  // decision.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY changed)
  Q_PROPERTY(bool decided READ decided NOTIFY changed)
  Q_PROPERTY(bool offersRecovery READ offersRecovery NOTIFY changed)

 public:
  explicit OtaRecoveryHostViewModel(QObject* parent = nullptr);
  ~OtaRecoveryHostViewModel() override;

  QQuickWindow* window() const { return m_frames.window(); }
  void setWindow(QQuickWindow* window);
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
  ui::TvWindowFrames m_frames{this};
  support::LifeToken m_life;
  bool m_started = false;
  bool m_decided = false;
  bool m_offersRecovery = false;
};

}  // namespace tarvio::settings
