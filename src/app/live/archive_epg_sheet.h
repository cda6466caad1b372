#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "live/archive_epg_row.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The archive of one channel as a bottom sheet: the programme on air on top, then the
// programmes that can be replayed, newest first. OK on a replayable row hands it to
// `onReplayProgram`; the caller closes the sheet. UI thread only.
class ArchiveEpgSheet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ArchiveEpgSheetState)
  QML_UNCREATABLE("Opened by showArchiveEpgSheet")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(bool loading READ loading CONSTANT)
  Q_PROPERTY(QString bodyText READ bodyText CONSTANT)
  Q_PROPERTY(int firstFocusIndex READ firstFocusIndex CONSTANT)

 public:
  static constexpr int kTimeWidth = 72;
  static constexpr const char* kEmpty = "Nicio emisiune disponibilă în arhivă";

  struct Options {
    // The archive stream of the channel.
    data::LiveStream channel;
    std::vector<data::EpgEntry> listings;
    std::optional<data::EpgEntry> currentProgram;
    bool isLoading = false;
    std::exception_ptr error;
    // None: no row can be chosen.
    std::function<void(const data::EpgEntry&)> onReplayProgram;
    // "Now" in whole unix seconds.
    std::function<std::int64_t()> nowSecs;
  };

  explicit ArchiveEpgSheet(Options options, QObject* parent = nullptr);

  void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

  QString title() const;
  QString subtitle() const;
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  bool loading() const { return m_options.isLoading; }
  // The error or the empty text in place of the rows; "" while loading or with rows.
  QString bodyText() const;
  // The first replayable row, or -1.
  int firstFocusIndex() const;

  const std::vector<data::EpgEntry>& entries() const { return m_entries; }
  const std::vector<ArchiveEpgRow>& rows() const { return m_rows.rows(); }

  // OK or a click on a row: replays a replayable one, nothing otherwise.
  Q_INVOKABLE void press(int index);
  Q_INVOKABLE void close();

 private:
  Options m_options;
  std::function<void()> m_onClose;
  std::vector<data::EpgEntry> m_entries;
  ui::RecordListModel<ArchiveEpgRow> m_rows;
  QString m_error;
};

// Opens the archive sheet on `host`. The handle closes it; `closed` runs once it has closed.
ui::TvSheetHandle showArchiveEpgSheet(ui::TvSheetHost& host, ArchiveEpgSheet::Options options,
                                      std::function<void()> closed = {});

}  // namespace tarvio::live
