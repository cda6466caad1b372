/*
 * Keeps a cached picture of the preferences and the backend selector for QML, and passes the
 * user's choices back to them. Once a container is known, attach() subscribes to both, and each
 * notification runs rebuild(), which reads everything again and emits one signal. The calls from
 * the controls check their conditions and start a task through run(). They leave the cached fields
 * alone, so the controls change only with the next rebuild.
 */
#include "settings/backend_controls_view_model.h"

#include <exception>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/options/stored_text.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/frame_log.h"
#include "frame/settings/app_preferences_provider.h"
#include "settings/route_selector_rows.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

BackendControlsViewModel::BackendControlsViewModel(const char* retestReason, QObject* parent)
    : ScopedViewModel(parent), m_retestReason(retestReason) {}

// Only stores the container. Attaching here would reach the pure virtual rebuildRows before the
// subclass is constructed, so attach() has to be called later.
BackendControlsViewModel::BackendControlsViewModel(const char* retestReason,
                                                   support::state::ProviderContainer& container,
                                                   QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container), m_retestReason(retestReason) {}

BackendControlsViewModel::~BackendControlsViewModel() = default;

void BackendControlsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void BackendControlsViewModel::attach() {
  if (!m_container) return;
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { rebuild(); });
  m_selector = m_container->listen(frame::backendSelectorServiceProvider,
                                   [this](const auto&, const auto&) { rebuild(); });
  // The subclass's own listeners are in place before the first rebuild, which fills the fields
  // without waiting for a change.
  attachMore();
  rebuild();
}

frame::ObservedBackendSelector* BackendControlsViewModel::selector() const {
  return m_container ? m_container->read(frame::backendSelectorServiceProvider) : nullptr;
}

// Needs a container: the pointer is used here without a check, which attach() makes before it
// subscribes.
void BackendControlsViewModel::rebuild() {
  const auto& preferences = m_container->read(frame::appPreferencesProvider);
  m_strings = m_container->read(frame::appStringsProvider);
  m_adaptiveOn = preferences.preferences.adaptiveBackendEnabled;
  m_preferencesLoaded = !preferences.isLoading;
  const auto* s = selector();
  // Without a selector the last probing flag, mode and marked id stay as they are, and rebuildRows
  // still runs with null.
  if (s) {
    m_probing = s->isProbing();
    m_mode = s->selectionMode();
    m_markedId = RouteSelectorRows::markedId(*s);
  }
  rebuildRows(s);
  // Comes after the rows, so bindings that read again on this signal see fields and rows of the
  // same pass.
  emit changed();
}

QString BackendControlsViewModel::selectionMode() const {
  const std::string_view stored = data::toStored(m_mode);
  return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
}

// Takes the step by value so that the coroutine owns it across the suspension. Being static, it
// holds no pointer to the view model while it waits. Callers drop the returned task, so a failure
// has to be caught here.
QCoro::Task<void> BackendControlsViewModel::run(QCoro::Task<void> step, const char* what) {
  try {
    co_await std::move(step);
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Backend controls:" << what << "failed:" << e.what();
  }
}

void BackendControlsViewModel::setAdaptive(bool on) {
  if (!m_container || !m_preferencesLoaded) return;
  run(m_container->notifier(frame::appPreferencesProvider).setAdaptiveBackendEnabled(on),
      "the switch");
}

void BackendControlsViewModel::chooseMode(const QString& mode) {
  auto* s = selector();
  const auto parsed = data::parseStored<data::BackendSelectionMode>(mode.toStdString());
  // Text that does not parse as a mode is ignored, as is a call without a selector.
  if (!s || !parsed || s->isProbing()) return;
  run(s->setSelectionMode(*parsed), "the mode");
}

void BackendControlsViewModel::chooseBackend(const QString& id) {
  auto* s = selector();
  // Asks the selector for its present mode and probing state, not the cached copies.
  if (!s || s->isProbing() || s->selectionMode() != data::BackendSelectionMode::manual) return;
  run(s->setManualBackend(id.toStdString()), "the backend");
}

void BackendControlsViewModel::retest() {
  auto* s = selector();
  if (!s || !retestOffered() || s->isProbing()) return;
  run(s->runProbeAndSelect(m_retestReason), "the re-test");
}

}  // namespace tarvio::settings
