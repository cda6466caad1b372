#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace tarvio::host {

// SIGTERM, SIGINT and SIGHUP end the program the way a window close does: each arrives on the
// event loop as `requested` (the host closes the window, so pending saves run under their cap).
// From the first signal on, a watchdog thread ends the process with 0 once `deadline` has passed,
// whatever still runs (a save that hangs, a player, a stuck teardown). One per process; the
// handlers are this object's own, and ensureInstalled() puts them back where a library replaced
// them.
class ExitSignals : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDeadline{2500};

  explicit ExitSignals(std::chrono::milliseconds deadline = kDeadline, QObject* parent = nullptr);
  ~ExitSignals() override;
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // Installs the handlers again where another one took a signal; returns how many it replaced.
  int ensureInstalled();

 signals:
  void requested(int signal);

 private:
  void onReadable();

  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace tarvio::host
