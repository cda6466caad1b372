/*
 * Subscribes to a notifier for this object's lifetime and re-emits its notifications as a signal;
 * with a null notifier the source stays silent.
 */
#include "playback/previews/preview_notifier_source.h"

#include <utility>

#include <QPointer>

namespace tarvio::playback {

PreviewNotifierSource::PreviewNotifierSource(
    std::shared_ptr<support::state::ChangeNotifier> notifier, QObject* parent)
    : QObject(parent), m_notifier(std::move(notifier)) {
  if (!m_notifier) return;
  // Guards the callback, which does nothing once this object is gone.
  QPointer<PreviewNotifierSource> alive(this);
  m_listener = m_notifier->addListener([alive] {
    if (alive) emit alive->notified();
  });
}

PreviewNotifierSource::~PreviewNotifierSource() {
  if (m_notifier) m_notifier->removeListener(m_listener);
}

}  // namespace tarvio::playback
