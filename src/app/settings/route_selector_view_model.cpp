#include "settings/route_selector_view_model.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/options/stored_text.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/frame_log.h"
#include "frame/settings/app_preferences_provider.h"
#include "settings/route_selector_rows.h"
#include "support/state/provider_container.h"
#include "ui/focus/tv_shell_back_handler.h"

namespace tarvio::settings {

RouteSelectorViewModel::RouteSelectorViewModel(QObject* parent) : ScopedViewModel(parent) {}

RouteSelectorViewModel::RouteSelectorViewModel(support::state::ProviderContainer& container,
                                               QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

RouteSelectorViewModel::~RouteSelectorViewModel() = default;

void RouteSelectorViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void RouteSelectorViewModel::attach() {
  if (!m_container) return;
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { rebuild(); });
  m_selector = m_container->listen(frame::backendSelectorServiceProvider,
                                   [this](const auto&, const auto&) { rebuild(); });
  rebuild();
}

frame::ObservedBackendSelector* RouteSelectorViewModel::selector() const {
  return m_container ? m_container->read(frame::backendSelectorServiceProvider) : nullptr;
}

void RouteSelectorViewModel::rebuild() {
  const auto& preferences = m_container->read(frame::appPreferencesProvider);
  m_strings = m_container->read(frame::appStringsProvider);
  m_adaptiveOn = preferences.preferences.adaptiveBackendEnabled;
  m_preferencesLoaded = !preferences.isLoading;
  if (const auto* s = selector()) {
    m_probing = s->isProbing();
    m_mode = s->selectionMode();
    m_bannerChips = RouteSelectorRows::bannerChips(m_strings, *s);
    m_markedId = RouteSelectorRows::markedId(*s);
    m_tiles.setRows(RouteSelectorRows::tiles(m_strings, *s));
  }
  emit changed();
}

void RouteSelectorViewModel::setCompact(bool compact) {
  if (compact == m_compact) return;
  m_compact = compact;
  emit changed();
}

QString RouteSelectorViewModel::selectionMode() const {
  const std::string_view stored = data::toStored(m_mode);
  return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
}

QCoro::Task<void> RouteSelectorViewModel::run(QCoro::Task<void> step, const char* what) {
  try {
    co_await std::move(step);
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Route selector:" << what << "failed:" << e.what();
  }
}

void RouteSelectorViewModel::setAdaptive(bool on) {
  if (!m_container || !m_preferencesLoaded) return;
  run(m_container->notifier(frame::appPreferencesProvider).setAdaptiveBackendEnabled(on),
      "the switch");
}

void RouteSelectorViewModel::chooseMode(const QString& mode) {
  auto* s = selector();
  const auto parsed = data::parseStored<data::BackendSelectionMode>(mode.toStdString());
  if (!s || !parsed || s->isProbing()) return;
  run(s->setSelectionMode(*parsed), "the mode");
}

void RouteSelectorViewModel::chooseRoute(const QString& id) {
  auto* s = selector();
  if (!s || s->isProbing() || s->selectionMode() != data::BackendSelectionMode::manual) return;
  run(s->setManualBackend(id.toStdString()), "the route");
}

void RouteSelectorViewModel::retest() {
  auto* s = selector();
  if (!s || m_compact || s->isProbing()) return;
  run(s->runProbeAndSelect(kRefreshReason), "the re-test");
}

bool RouteSelectorViewModel::shellBack() const { return ui::tvSimpleTabBackHandler().back(); }

bool RouteSelectorViewModel::shellLeftEdge() const {
  return ui::tvSimpleTabBackHandler().leftEdge();
}

}  // namespace tarvio::settings
