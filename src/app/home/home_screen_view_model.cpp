/*
 * Turns three gate providers into plain flags and announces their changes through one signal. Both
 * constructors install the focus hook, while listening starts in attach, called by the container
 * constructor or later by servicesArrived. The three listeners ignore their arguments, because
 * refresh reads all the gates again.
 */
#include "home/home_screen_view_model.h"

#include <QPointer>

#include "frame/device/device_info_providers.h"
#include "frame/home/cinema_shell_providers.h"
#include "support/state/provider_container.h"
#include "ui/focus/tv_home_focus_registry.h"

namespace tarvio::home {

HomeScreenViewModel::HomeScreenViewModel(QObject* parent) : ScopedViewModel(parent) { setUp(); }

HomeScreenViewModel::HomeScreenViewModel(support::state::ProviderContainer& container,
                                         QObject* parent)
    : ScopedViewModel(container, parent) {
  setUp();
  attach(&container);
}

void HomeScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(&container);
  // Sent even when refresh found the flags unchanged from their defaults.
  emit changed();
}

void HomeScreenViewModel::setUp() {
  // The registry keeps the hook after this object is gone, so it holds a QPointer, which turns
  // null on destruction.
  QPointer<HomeScreenViewModel> self(this);
  ui::TvHomeFocusRegistry::setPrimaryHook([self] {
    if (self) emit self->primaryFocusRequested();
  });
}

void HomeScreenViewModel::attach(support::state::ProviderContainer* container) {
  m_container = container;
  if (!m_container) return;
  m_cosmicSub = m_container->listen(frame::cosmicHomeEnabledProvider,
                                    [this](const auto&, const auto&) { refresh(); });
  m_backdropSub = m_container->listen(frame::cinemaBackdropEnabledProvider,
                                      [this](const auto&, const auto&) { refresh(); });
  m_cosmicShellSub = m_container->listen(frame::cosmicShellBackdropEnabledProvider,
                                         [this](const auto&, const auto&) { refresh(); });
  // Takes the gates' present values without waiting for a first change.
  refresh();
}

void HomeScreenViewModel::refresh() {
  // A gate still loading or failed counts as off.
  const bool cosmic = frame::deviceFlag(m_container->read(frame::cosmicHomeEnabledProvider));
  const bool backdrop = frame::deviceFlag(m_container->read(frame::cinemaBackdropEnabledProvider));
  const bool shell =
      frame::deviceFlag(m_container->read(frame::cosmicShellBackdropEnabledProvider));
  // All three flags are stored before the signal, since pageColor is worked out from them
  // together.
  if (cosmic == m_cosmic && backdrop == m_cinemaBackdrop && shell == m_cosmicShell) return;
  m_cosmic = cosmic;
  m_cinemaBackdrop = backdrop;
  m_cosmicShell = shell;
  emit changed();
}

QColor HomeScreenViewModel::pageColorFor(bool cosmicHome, bool cosmicShell, bool cinemaBackdrop) {
  // Transparency wins: with cosmicShell and cinemaBackdrop both true the page is transparent, not
  // 0xFF050508.
  if (cosmicHome || cosmicShell) return Qt::transparent;
  return QColor::fromRgba(cinemaBackdrop ? 0xFF050508 : 0xFF070C16);
}

}  // namespace tarvio::home
