#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The home route's choice: the cinematic view once its version test says so, the classic home
// while that test still runs, failed or says no; whether cinema backdrops and the cosmic shell
// chrome are on, and the page colour they give. Each one
// made becomes the shell's primary-focus hook (the newest wins; a gone one does nothing).
class HomeScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool cosmic READ cosmic NOTIFY changed)
  Q_PROPERTY(bool cinemaBackdrop READ cinemaBackdrop NOTIFY changed)
  Q_PROPERTY(bool cosmicShell READ cosmicShell NOTIFY changed)
  Q_PROPERTY(QColor pageColor READ pageColor NOTIFY changed)

 public:
  // Over the program's container (none: the classic home).
  explicit HomeScreenViewModel(QObject* parent = nullptr);
  explicit HomeScreenViewModel(support::state::ProviderContainer& container,
                               QObject* parent = nullptr);

  bool cosmic() const { return m_cosmic; }
  bool cinemaBackdrop() const { return m_cinemaBackdrop; }
  bool cosmicShell() const { return m_cosmicShell; }
  QColor pageColor() const { return pageColorFor(m_cosmic, m_cosmicShell, m_cinemaBackdrop); }
  // Transparent under the cinematic home or the cosmic shell chrome (its backdrop shows), else
  // near-black with cinema backdrops, else the classic deep blue.
  static QColor pageColorFor(bool cosmicHome, bool cosmicShell, bool cinemaBackdrop);

 signals:
  void changed();
  // The shell asks the home to take the focus: the screen focuses its primary place.
  void primaryFocusRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach(support::state::ProviderContainer* container);
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_cosmicSub;
  support::state::Subscription m_backdropSub;
  support::state::Subscription m_cosmicShellSub;
  bool m_cosmic = false;
  bool m_cinemaBackdrop = false;
  bool m_cosmicShell = false;
};

}  // namespace tarvio::home
