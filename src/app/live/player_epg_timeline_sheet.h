#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "live/full_guide_load.h"
#include "live/player_epg_timeline_row.h"
#include "support/coro/life_token.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The guide timeline of one channel: past programmes above, the one on air ("ACUM"), the next
// ("URMEAZĂ") and the rest below, with the focus on the programme on air. It shows the guide the
// caller has at once and merges the channel's full guide once `fullLoader` brings it; OK on a
// past programme of an archived channel hands it to `onReplay` (the caller closes the sheet).
// UI thread only.
class PlayerEpgTimelineSheet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerEpgTimelineSheetState)
  QML_UNCREATABLE("Opened by showPlayerEpgTimelineSheet")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusedIndexChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)

 public:
  static constexpr int kRowHeight = 72;
  static constexpr int kScrollMs = 200;
  static constexpr const char* kHintArchive = "↑ trecut · ↓ urmează · OK replay arhivă";
  static constexpr const char* kHint = "↑ trecut · ↓ urmează";
  static constexpr const char* kEmpty = "Nicio emisiune în EPG";

  // The trailing mark of a row, the first that applies in this order.
  enum Mark { NoMark, NextMark, NowMark, ReplayMark, ArchiveMark };
  Q_ENUM(Mark)

  using FullLoader = FullGuideLoader;
  struct Options {
    data::LiveStream stream;
    data::LiveStream catchupStream;
    std::vector<data::EpgEntry> listings;
    std::optional<data::EpgEntry> nowPlaying;
    std::optional<data::EpgEntry> nextPlaying;
    FullLoader fullLoader;
    std::function<void(const data::EpgEntry&)> onReplay;
    // "Now" in whole unix seconds.
    std::function<std::int64_t()> nowSecs;
  };

  // Resolves now and next in the given guide and starts the full load.
  explicit PlayerEpgTimelineSheet(Options options, QObject* parent = nullptr);
  ~PlayerEpgTimelineSheet() override;

  // Closes the sheet (the close button, Back, the live row); set by the opener.
  void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

  QString title() const;
  QString hint() const;
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  int focusedIndex() const { return m_focusedIndex; }
  bool loading() const { return m_loading && m_listings.empty(); }
  bool refreshing() const { return m_loading && !m_listings.empty(); }
  // The spinner's absence: the error, the empty text, or "" while rows or the spinner show.
  QString bodyText() const;

  const std::vector<data::EpgEntry>& timeline() const { return m_timeline; }
  const std::optional<data::EpgEntry>& nowPlaying() const { return m_now; }
  const std::optional<data::EpgEntry>& nextPlaying() const { return m_next; }
  bool archiveEnabled() const;
  bool canReplay(int index) const;
  Mark markOf(int index) const;

  // A key press or repeat on a row; false for keys left to the enclosing handlers.
  Q_INVOKABLE bool key(int qtKey, int modifiers, bool repeat);
  // A row gained the focus.
  Q_INVOKABLE void rowFocused(int index);
  // A click on a row.
  Q_INVOKABLE void press(int index);
  Q_INVOKABLE void close();
  // The content offset that centres a row in a viewport of that height.
  Q_INVOKABLE static double scrollTarget(int index, double viewportHeight, double maxOffset);

 signals:
  void changed();
  void focusedIndexChanged();
  // The row at focusedIndex takes the focus and scrolls into the middle.
  void focusRequested();

 private:
  QCoro::Task<void> loadFull();
  void rebuild();
  void activate(int index);
  data::LiveStream replayStream() const;
  bool isPastEntry(int index) const;
  void moveFocus(int delta);

  Options m_options;
  std::function<void()> m_onClose;
  std::vector<data::EpgEntry> m_listings;
  std::optional<data::EpgEntry> m_now;
  std::optional<data::EpgEntry> m_next;
  std::vector<data::EpgEntry> m_timeline;
  ui::RecordListModel<PlayerEpgTimelineRow> m_rows;
  int m_focusedIndex = 0;
  int m_currentIndex = 0;
  std::size_t m_shownListings = 0;
  std::int64_t m_shownNowStart = -1;
  bool m_loading = false;
  QString m_error;
  support::LifeToken m_life;
};

// Opens the timeline of `options` on `host`. The returned handle closes it; `closed` runs once
// it has closed, however that happened.
ui::TvSheetHandle showPlayerEpgTimelineSheet(ui::TvSheetHost& host,
                                             PlayerEpgTimelineSheet::Options options,
                                             std::function<void()> closed = {});

}  // namespace tarvio::live
