#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "live/epg_grid_row.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The whole guide of one channel, day by day, as a bottom sheet over the player: the days
// before today, today, the days after; the live programme marked; a past programme of an
// archived channel replayable when the opener passed `onReplayProgram` (which closes the sheet
// itself). After the first frame with a list, and whenever the list grows, it asks its view to
// jump to the programme on air. UI thread only.
class EpgGridSheet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(EpgGridSheetState)
  QML_UNCREATABLE("Opened by showEpgGridSheet")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString countText READ countText NOTIFY changed)
  Q_PROPERTY(QString replayText READ replayText CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
  // Raised each time the view should jump to the programme on air (takeScrollOffset).
  Q_PROPERTY(int scrollRequest READ scrollRequest NOTIFY scrollRequested)

 public:
  static constexpr int kDayLineHeight = 36;
  static constexpr int kRowHeight = 88;
  static constexpr const char* kEmpty = "Niciun program EPG disponibil";

  using Replay = std::function<void(const data::EpgEntry&)>;
  struct Options {
    data::LiveStream stream;
    // Its archive flag and days drive the replay texts; replays play from it.
    data::LiveStream catchupStream;
    std::vector<data::EpgEntry> listings;
    bool isLoading = false;
    std::exception_ptr error;
    // None: no replay is offered.
    Replay onReplayProgram;
    // "Now" in whole unix seconds.
    std::function<std::int64_t()> nowSecs;
  };

  // A day's key (the start text's date, "" without one) and its programmes by start.
  using Day = std::pair<std::string, std::vector<data::EpgEntry>>;

  explicit EpgGridSheet(Options options, QObject* parent = nullptr);
  ~EpgGridSheet() override;

  // The sheet's QML file.
  static QUrl source();

  void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }
  // The list, its load and its error change (the growing form); a longer list scrolls again.
  void show(std::vector<data::EpgEntry> listings, bool isLoading, bool isRefreshing,
            std::exception_ptr error);

  QString title() const;
  QString countText() const;
  QString replayText() const;
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  bool loading() const { return m_isLoading; }
  bool refreshing() const { return m_isRefreshing; }
  // The error or the empty text in place of the list; "" while loading or with rows.
  QString bodyText() const;
  int scrollRequest() const { return m_scrollRequest; }

  const std::vector<data::EpgEntry>& listings() const { return m_listings; }
  const std::vector<EpgGridRow>& rows() const { return m_rows.rows(); }
  // The programme of a programme line, or none for a day line.
  std::optional<data::EpgEntry> programmeAt(int index) const;

  // The offset to jump to (0: leave the list where it is).
  Q_INVOKABLE double takeScrollOffset();
  // The next programme line from `index` (-1: before the first) in the direction of `delta`,
  // past the day lines; -1 at the list's end.
  Q_INVOKABLE int programmeLineFrom(int index, int delta) const;
  // OK or a click on a row or its "Replay" button: replays a replayable programme.
  Q_INVOKABLE void press(int index);
  Q_INVOKABLE void close();

  // The list rules, pure.
  static std::vector<data::EpgEntry> sortedListings(const std::vector<data::EpgEntry>& listings);
  // Days of sorted programmes: before `todayKey`, today, after, each part ascending.
  static std::vector<Day> groupByDay(const std::vector<data::EpgEntry>& sorted,
                                     const std::string& todayKey);
  // "Lun, 3 mar"; a key that is no date stays as it is.
  static QString dayLabel(const std::string& key);
  // Where the programme on air lies in the list, one row above it kept in view.
  static double estimateScrollOffset(const std::vector<Day>& days, const data::EpgEntry& target);
  // The day key of "now" in local time.
  static std::string todayKey(std::int64_t nowSecs);

 signals:
  void changed();
  void scrollRequested();

 private:
  void rebuild();
  void requestScroll();

  Options m_options;
  std::function<void()> m_onClose;
  std::vector<data::EpgEntry> m_listings;
  std::vector<std::optional<data::EpgEntry>> m_lineEntries;
  std::vector<Day> m_days;
  ui::RecordListModel<EpgGridRow> m_rows;
  bool m_isLoading = false;
  bool m_isRefreshing = false;
  QString m_error;
  std::size_t m_scrolledFor = 0;
  int m_scrollRequest = 0;
};

// Opens the sheet over a list the caller has (or its load, or its error) on `host`.
ui::TvSheetHandle showEpgGridSheet(ui::TvSheetHost& host, EpgGridSheet::Options options,
                                   std::function<void()> closed = {});
}  // namespace tarvio::live
