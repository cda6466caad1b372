#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_live_progress.h"
#include "offline/offline_download_tile_row.h"
#include "offline/offline_live_redraw.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// "/offline-downloads": the signed-in account's jobs in the sections "În curs", "Salvate" and
// "Eșuate" (an expired copy with the failed ones), rebuilt on every change tick; the running
// transfer's bytes and speed are read from the live map about ten times a second at most. The
// actions do not wait: the tick shows their outcome. UI thread only.
class OfflineDownloadsScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)

 public:
  explicit OfflineDownloadsScreenViewModel(QObject* parent = nullptr);
  explicit OfflineDownloadsScreenViewModel(support::state::ProviderContainer& container,
                                           QObject* parent = nullptr);
  ~OfflineDownloadsScreenViewModel() override;

  // While the first list loads (a reload keeps the rows).
  bool loading() const { return m_loading; }
  // The failed load's user-facing text; empty otherwise.
  QString error() const { return m_error; }
  bool empty() const { return !m_loading && m_error.isEmpty() && m_items.empty(); }
  ui::RecordListModelBase* tiles() { return &m_tiles; }
  const std::vector<OfflineDownloadTileRow>& rows() const { return m_tiles.rows(); }

  Q_INVOKABLE void play(int row);
  Q_INVOKABLE void pause(int row);
  Q_INVOKABLE void resume(int row);
  // Cancel and delete: the job and its files go.
  Q_INVOKABLE void remove(int row);
  // The tap: play when there is play, else resume, else nothing.
  Q_INVOKABLE void activate(int row);
  // The page goes: nothing it started pushes a route any more.
  Q_INVOKABLE void close();

  // The least spacing of live redraws (tests set 0).
  void setLiveIntervalMs(int ms) { m_liveRedraw.setIntervalMs(ms); }

  // The jobs in section order: unfinished, saved, then failed and expired (each keeps the
  // list's order), and their rows with the live map's speeds.
  static std::vector<OfflineDownloadItem> sectioned(const std::vector<OfflineDownloadItem>& items);
  static std::vector<OfflineDownloadTileRow> tileRows(
      const std::vector<OfflineDownloadItem>& sectionedItems,
      const std::map<std::int64_t, OfflineDownloadLiveProgress>& live);

 signals:
  void changed();

 private:
  using Self = QPointer<OfflineDownloadsScreenViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void listChanged();
  void rebuild();
  std::optional<OfflineDownloadItem> itemAt(int row) const;
  static QCoro::Task<void> playItem(Self self, OfflineDownloadItem item);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_list;
  std::vector<OfflineDownloadItem> m_items;
  ui::RecordListModel<OfflineDownloadTileRow> m_tiles;
  OfflineLiveRedraw m_liveRedraw{[this] { rebuild(); }};
  bool m_loading = true;
  bool m_closed = false;
  QString m_error;
};

}  // namespace tarvio::offline
