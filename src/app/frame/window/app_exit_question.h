#pragma once

#include <QCoro/QCoroFwd>

class QQuickItem;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

class AppExit;

// The application's exit actions: the one question (on the window of `context`, over the
// preferences record) and, on yes, the frame's exit. Only the title bar's close button goes
// without it.
class AppExitQuestion {
 public:
  AppExitQuestion(support::state::ProviderContainer& container, AppExit* exit);

  // True when the application may close; a ticked box is stored first.
  QCoro::Task<bool> showExitConfirmDialog(QQuickItem* context);
  // Asks and, on yes, ends the program through the exit service.
  QCoro::Task<void> requestAppExit(QQuickItem* context);

 private:
  support::state::ProviderContainer& m_container;
  AppExit* m_exit;
};

}  // namespace tarvio::frame
