/*
 * Feeds the route selector page: it turns the observed selector into banner chips and tiles
 * through RouteSelectorRows and keeps them for QML to read. The back and left-edge calls are
 * handed on to the shared tab handler.
 */
#include "settings/route_selector_view_model.h"

#include "frame/backend/observed_backend_selector.h"
#include "settings/route_selector_rows.h"
#include "ui/focus/tv_shell_back_handler.h"

namespace tarvio::settings {

RouteSelectorViewModel::RouteSelectorViewModel(QObject* parent)
    : BackendControlsViewModel(kRefreshReason, parent) {}

RouteSelectorViewModel::RouteSelectorViewModel(support::state::ProviderContainer& container,
                                               QObject* parent)
    : BackendControlsViewModel(kRefreshReason, container, parent) {
  // Called in this body rather than in the base constructor, where a virtual call such as
  // rebuildRows would not reach this class yet.
  attach();
}

RouteSelectorViewModel::~RouteSelectorViewModel() = default;

void RouteSelectorViewModel::rebuildRows(const frame::ObservedBackendSelector* selector) {
  // Without a selector the last chips and tiles stay as they were.
  if (!selector) return;
  m_bannerChips = RouteSelectorRows::bannerChips(m_strings, *selector);
  m_tiles.setRows(RouteSelectorRows::tiles(m_strings, *selector));
}

void RouteSelectorViewModel::setCompact(bool compact) {
  // An unchanged value emits nothing, so a binding that writes the same value back causes no
  // further updates.
  if (compact == m_compact) return;
  m_compact = compact;
  emit changed();
}

bool RouteSelectorViewModel::shellBack() const { return ui::tvSimpleTabBackHandler().back(); }

bool RouteSelectorViewModel::shellLeftEdge() const {
  return ui::tvSimpleTabBackHandler().leftEdge();
}

}  // namespace tarvio::settings
