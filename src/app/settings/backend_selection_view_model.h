#pragma once

#include <chrono>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "settings/backend_controls_view_model.h"
#include "settings/backend_stats_card.h"
#include "settings/backend_tile.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/controls/snack_bar.h"
#include "ui/models/record_list_model.h"

namespace tarvio::settings {

// The streaming backend block of the settings page: the adaptive-backend switch and, while it
// is on, the active backend's summary, the selection mode, every backend with its score and
// probe, the re-test, the route catalogue's refresh from the operator's server and the playback
// statistics of this device. It shows the backend selector's state and calls it; while the
// selector probes, nothing that changes the selection reaches it. Rebuilt on every change of the
// preferences, the selector or the statistics. UI thread only.
class BackendSelectionViewModel : public tarvio::settings::BackendControlsViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QStringList summaryChips READ summaryChips NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)
  Q_PROPERTY(bool backendsEmpty READ backendsEmpty NOTIFY changed)
  Q_PROPERTY(bool statsLoading READ statsLoading NOTIFY changed)
  // The load's error text; empty without an error.
  Q_PROPERTY(QString statsError READ statsError NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* stats READ stats CONSTANT)
  Q_PROPERTY(bool statsEmpty READ statsEmpty NOTIFY changed)
  // The outcome of a route catalogue refresh, for a while.
  Q_PROPERTY(tarvio::ui::SnackBar* snack READ snack CONSTANT)
  Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY changed)
  Q_PROPERTY(QString selectionTitle READ selectionTitle NOTIFY changed)
  Q_PROPERTY(QString statsTitle READ statsTitle NOTIFY changed)
  Q_PROPERTY(QString noSamplesText READ noSamplesText NOTIFY changed)

 public:
  static constexpr const char* kRefreshReason = "manual_refresh";
  static constexpr std::chrono::milliseconds kMessageTime{4000};

  explicit BackendSelectionViewModel(QObject* parent = nullptr);
  explicit BackendSelectionViewModel(support::state::ProviderContainer& container,
                                     QObject* parent = nullptr);
  ~BackendSelectionViewModel() override;

  QStringList summaryChips() const { return m_summaryChips; }
  ui::RecordListModelBase* tiles() { return &m_tiles; }
  bool backendsEmpty() const { return m_tiles.count() == 0; }
  bool statsLoading() const { return m_statsLoading; }
  QString statsError() const { return m_statsError; }
  ui::RecordListModelBase* stats() { return &m_stats; }
  bool statsEmpty() const { return m_stats.count() == 0; }
  ui::SnackBar* snack() { return &m_snack; }
  QString activeTitle() const { return m_strings.backendActiveProxy(); }
  QString selectionTitle() const { return m_strings.backendSelection(); }
  QString statsTitle() const { return m_strings.backendStatistics(); }
  QString noSamplesText() const { return m_strings.backendNoSamples(); }

  // The messages after a route catalogue refresh (the same in every language).
  static QString routesRefreshedText(bool stored);

  // Fetches the route catalogue from the operator's server; a new one is handed to the selector.
  // The outcome shows in the snack while this block lives.
  Q_INVOKABLE void refreshRoutes();
  // The step behind `refreshRoutes`, to await: true when a new catalogue was stored.
  QCoro::Task<bool> refreshRoutesNow();

 private:
  void attachMore() override;
  void rebuildRows(const frame::ObservedBackendSelector* selector) override;

  support::state::Subscription m_statistics;
  ui::RecordListModel<BackendTile> m_tiles;
  ui::RecordListModel<BackendStatsCard> m_stats;
  ui::SnackBar m_snack;
  QStringList m_summaryChips;
  QString m_statsError;
  bool m_statsLoading = false;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings
