#pragma once

#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "support/state/change_notifier.h"

namespace tarvio::playback {

// The QML face of a preview controller: holds the controller for as long as a pane shows it and
// turns its notifications into a signal. The screen that made the controller disposes it.
// UI thread only.
class PreviewNotifierSource : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  ~PreviewNotifierSource() override;

 signals:
  void notified();

 protected:
  PreviewNotifierSource(std::shared_ptr<support::state::ChangeNotifier> notifier, QObject* parent);

 private:
  std::shared_ptr<support::state::ChangeNotifier> m_notifier;
  support::state::ChangeNotifier::ListenerId m_listener = 0;
};

}  // namespace tarvio::playback
