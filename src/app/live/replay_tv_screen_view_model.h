#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "data/records/parental_config.h"
#include "frame/common/scoped_view_model.h"
#include "live/replay_channel_row.h"
#include "support/coro/life_token.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/controls/tv_text_controller.h"
#include "ui/focus/tv_shell_back_handler.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::playback {
class ChannelPreviewController;
class TimerDelayEnd;
}  // namespace tarvio::playback

namespace tarvio::live {

// "/replay": every channel of the account with an archive, filtered by the search text; OK on
// a row opens its guide timeline, and a past programme chosen there starts the live player on
// the archive. The channels and the guide live in the repositories; this keeps one visit's
// lists. UI thread only.
class ReplayTvScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(tarvio::ui::TvSheetHost* sheetHost READ sheetHost CONSTANT)
  Q_PROPERTY(tarvio::ui::TvTextController* searchController READ searchController CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString countText READ countText NOTIFY changed)
  Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)

 public:
  static constexpr const char* kTitle = "Replay TV";
  static constexpr const char* kHint =
      "Selectați un canal — OK deschide EPG (ACUM / URMEAZĂ / ARHIVĂ); emisiuni trecute → Replay";
  static constexpr const char* kSearchHint = "Căutare canale arhivă";
  static constexpr const char* kNoArchive = "Niciun canal cu arhivă";
  static constexpr const char* kNoResults = "Niciun rezultat";

  // QML: the container comes with `services`, and the first load after the first frame.
  explicit ReplayTvScreenViewModel(QObject* parent = nullptr);
  // C++: over a container; `nowSecs` is the guide's "now" (none: the wall clock). Nothing loads
  // until load() is called.
  ReplayTvScreenViewModel(support::state::ProviderContainer& container,
                          std::function<std::int64_t()> nowSecs, QObject* parent = nullptr);
  ~ReplayTvScreenViewModel() override;

  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  ui::TvSheetHost* sheetHost() { return &m_sheets; }
  ui::TvTextController* searchController() { return &m_search; }
  bool loading() const { return m_loading; }
  // "<n> canale" beside a shown list, else "".
  QString countText() const;
  // In place of the rows: the error, no match or no archive; "" while loading or with rows.
  QString bodyText() const;

  const std::vector<data::LiveStream>& shown() const { return m_shown; }
  const std::vector<data::LiveStream>& catchup() const { return m_catchup; }

  // The rows' preview (with sound, no picture): none until the first load has ended.
  const std::shared_ptr<playback::ChannelPreviewController>& previewController() const {
    return m_preview;
  }

  // Loads the catch-up channels (a forced load asks the panel first).
  QCoro::Task<void> load(bool forceRefresh = false);
  // Opens the guide timeline of a shown row; ends once the sheet is open (or nothing opens).
  QCoro::Task<void> openReplayArchive(data::LiveStream row);

  Q_INVOKABLE void reload();
  Q_INVOKABLE void openRow(int index);
  // The list's focus on a row schedules that channel's preview (never a locked one's, whose
  // focus ends the running preview instead); the focus leaving the rows ends it.
  Q_INVOKABLE void rowFocused(int index);
  Q_INVOKABLE void rowsLeft();
  // The shell's Back and left edge while the screen shows: to the side rail on wide layouts,
  // Back goes home otherwise.
  Q_INVOKABLE bool shellBack() const { return m_back.back(); }
  Q_INVOKABLE bool shellLeftEdge() const { return m_back.leftEdge(); }

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  std::vector<data::LiveStream> filter(const std::vector<data::LiveStream>& list) const;
  void publish();
  void createPreview();
  void startCatchup(const data::LiveStream& archive, int startIndex,
                    const data::EpgEntry& programme);

  support::state::ProviderContainer* m_c = nullptr;
  std::function<std::int64_t()> m_nowSecs;
  ui::TvShellBackHandler m_back = ui::tvSimpleTabBackHandler();
  ui::TvTextController m_search;
  ui::TvSheetHost m_sheets;
  std::optional<ui::TvSheetHandle> m_timeline;
  ui::RecordListModel<ReplayChannelRow> m_rows;
  std::vector<data::LiveStream> m_catchup;
  std::vector<data::LiveStream> m_display;
  std::vector<data::LiveStream> m_shown;
  std::shared_ptr<playback::ChannelPreviewController> m_preview;
  // The preview's waits, ended with this screen: its steps finish when the screen goes.
  std::shared_ptr<playback::TimerDelayEnd> m_previewWaits;
  // Unknown until read: restricted channels count as locked.
  std::optional<data::ParentalConfig> m_parental;
  bool m_loading = true;
  QString m_error;
  QString m_query;
  int m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::live
