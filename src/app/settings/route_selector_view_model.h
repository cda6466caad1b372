#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/options/backend_selection_mode.h"
#include "frame/common/scoped_view_model.h"
#include "settings/route_tile.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {
class ObservedBackendSelector;
}

namespace tarvio::settings {

// The route controls: the adaptive-backend switch and, while it is on, the active route's banner,
// the selection mode, the routes to pick in manual mode and (full form) the re-test. They show
// the backend selector's state and call it; while it probes, nothing that changes the selection
// reaches it. Rebuilt on every change of the preferences or the selector. UI thread only.
class RouteSelectorViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // True in the quick settings sheet: no re-test button.
  Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
  Q_PROPERTY(bool adaptiveOn READ adaptiveOn NOTIFY changed)
  Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY changed)
  Q_PROPERTY(bool probing READ probing NOTIFY changed)
  // The stored text of the mode: "auto" or "manual".
  Q_PROPERTY(QString selectionMode READ selectionMode NOTIFY changed)
  Q_PROPERTY(bool manualMode READ manualMode NOTIFY changed)
  Q_PROPERTY(QStringList bannerChips READ bannerChips NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)
  Q_PROPERTY(QString markedId READ markedId NOTIFY changed)
  Q_PROPERTY(bool routesEmpty READ routesEmpty NOTIFY changed)
  Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
  Q_PROPERTY(QString switchTitle READ switchTitle NOTIFY changed)
  Q_PROPERTY(QString switchHint READ switchHint NOTIFY changed)
  Q_PROPERTY(QString enableBelowText READ enableBelowText NOTIFY changed)
  Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY changed)
  Q_PROPERTY(QString autoText READ autoText NOTIFY changed)
  Q_PROPERTY(QString manualText READ manualText NOTIFY changed)
  Q_PROPERTY(QString pickTitle READ pickTitle NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString refreshText READ refreshText NOTIFY changed)

 public:
  static constexpr const char* kRefreshReason = "route_selector_refresh";

  explicit RouteSelectorViewModel(QObject* parent = nullptr);
  explicit RouteSelectorViewModel(support::state::ProviderContainer& container,
                                  QObject* parent = nullptr);
  ~RouteSelectorViewModel() override;

  bool compact() const { return m_compact; }
  void setCompact(bool compact);
  bool adaptiveOn() const { return m_adaptiveOn; }
  bool switchEnabled() const { return m_preferencesLoaded; }
  bool probing() const { return m_probing; }
  QString selectionMode() const;
  bool manualMode() const { return m_mode == data::BackendSelectionMode::manual; }
  QStringList bannerChips() const { return m_bannerChips; }
  ui::RecordListModelBase* tiles() { return &m_tiles; }
  QString markedId() const { return m_markedId; }
  bool routesEmpty() const { return m_tiles.count() == 0; }
  QString pageTitle() const { return m_strings.routeSelector(); }
  QString switchTitle() const { return m_strings.adaptiveBackendSelection(); }
  QString switchHint() const { return m_strings.adaptiveBackendSelectionHint(); }
  QString enableBelowText() const { return m_strings.routeSelectorEnableBelow(); }
  QString modeTitle() const { return m_strings.routeSelectionMode(); }
  QString autoText() const { return m_strings.backendSelectionAuto(); }
  QString manualText() const { return m_strings.backendSelectionManual(); }
  QString pickTitle() const { return m_strings.routePick(); }
  QString emptyText() const { return m_strings.backendListEmpty(); }
  QString refreshText() const { return m_strings.backendProbeRefresh(); }

  // Stores the preference (once the preferences have loaded).
  Q_INVOKABLE void setAdaptive(bool on);
  // "auto" or "manual"; nothing while probing.
  Q_INVOKABLE void chooseMode(const QString& mode);
  // The endpoint id of a tile; only in manual mode and not while probing.
  Q_INVOKABLE void chooseRoute(const QString& id);
  // Probes again (full form, not while probing).
  Q_INVOKABLE void retest();
  // The page's Back and left edge: a tab screen without a category column.
  Q_INVOKABLE bool shellBack() const;
  Q_INVOKABLE bool shellLeftEdge() const;

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void rebuild();
  frame::ObservedBackendSelector* selector() const;
  // Awaits a step started on the selector; a failure is logged.
  static QCoro::Task<void> run(QCoro::Task<void> step, const char* what);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_preferences;
  support::state::Subscription m_selector;
  ui::AppStrings m_strings;
  ui::RecordListModel<RouteTile> m_tiles;
  QStringList m_bannerChips;
  QString m_markedId;
  data::BackendSelectionMode m_mode = data::BackendSelectionMode::automatic;
  bool m_compact = false;
  bool m_adaptiveOn = false;
  bool m_preferencesLoaded = false;
  bool m_probing = false;
};

}  // namespace tarvio::settings
