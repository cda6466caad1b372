#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "settings/backend_controls_view_model.h"
#include "settings/route_tile.h"
#include "ui/models/record_list_model.h"

namespace tarvio::settings {

// The route controls: the adaptive-backend switch and, while it is on, the active route's banner,
// the selection mode, the routes to pick in manual mode and (full form) the re-test. They show
// the backend selector's state and call it; while it probes, nothing that changes the selection
// reaches it. Rebuilt on every change of the preferences or the selector. UI thread only.
class RouteSelectorViewModel : public tarvio::settings::BackendControlsViewModel {
  Q_OBJECT
  QML_ELEMENT
  // True in the quick settings sheet: no re-test button.
  Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
  Q_PROPERTY(QStringList bannerChips READ bannerChips NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)
  Q_PROPERTY(bool routesEmpty READ routesEmpty NOTIFY changed)
  Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
  Q_PROPERTY(QString enableBelowText READ enableBelowText NOTIFY changed)
  Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY changed)
  Q_PROPERTY(QString pickTitle READ pickTitle NOTIFY changed)

 public:
  static constexpr const char* kRefreshReason = "route_selector_refresh";

  explicit RouteSelectorViewModel(QObject* parent = nullptr);
  explicit RouteSelectorViewModel(support::state::ProviderContainer& container,
                                  QObject* parent = nullptr);
  ~RouteSelectorViewModel() override;

  bool compact() const { return m_compact; }
  void setCompact(bool compact);
  QStringList bannerChips() const { return m_bannerChips; }
  ui::RecordListModelBase* tiles() { return &m_tiles; }
  bool routesEmpty() const { return m_tiles.count() == 0; }
  QString pageTitle() const { return m_strings.routeSelector(); }
  QString enableBelowText() const { return m_strings.routeSelectorEnableBelow(); }
  QString modeTitle() const { return m_strings.routeSelectionMode(); }
  QString pickTitle() const { return m_strings.routePick(); }

  // The page's Back and left edge: a tab screen without a category column.
  Q_INVOKABLE bool shellBack() const;
  Q_INVOKABLE bool shellLeftEdge() const;

 private:
  void rebuildRows(const frame::ObservedBackendSelector* selector) override;
  bool retestOffered() const override { return !m_compact; }

  ui::RecordListModel<RouteTile> m_tiles;
  QStringList m_bannerChips;
  bool m_compact = false;
};

}  // namespace tarvio::settings
