/*
 * Builds the content of the archive sheet once, in the constructor: the listings go through
 * buildArchiveReplayList, and each entry that comes back gets one display row. Entries and rows
 * share their indexes, so press() can check the row and then hand the entry at the same place to
 * the replay callback. The clock is read once for the whole list, so the live and replayable marks
 * all refer to the same moment.
 */
#include "live/archive_epg_sheet.h"

#include <string>
#include <utility>

#include "data/errors/user_facing_error.h"
#include "live/live_sheet_opening.h"
#include "live/player_epg_list_rules.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/ArchiveEpgSheet.qml"));

// The channel's archive days; a channel that gives less than one keeps a week.
std::int64_t archiveDays(const data::LiveStream& channel) {
  // A channel with 0 or a negative duration is shown as "7 zile"; one with 3 shows "3 zile".
  return channel.tvArchiveDuration < 1 ? 7 : channel.tvArchiveDuration;
}

}  // namespace

ArchiveEpgSheet::ArchiveEpgSheet(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  if (!m_options.nowSecs) m_options.nowSecs = [] { return data::epgNowSeconds(); };
  if (m_options.error) {
    m_error = QString::fromStdString(data::UserFacingError::message(m_options.error));
  }
  // While loading or after an error both lists stay empty, so firstFocusIndex() gives -1 and
  // press() finds no valid index.
  if (m_options.isLoading || !m_error.isEmpty()) return;
  const std::int64_t now = m_options.nowSecs();
  const data::LiveStream& channel = m_options.channel;
  const std::optional<data::EpgEntry>& current = m_options.currentProgram;
  m_entries = buildArchiveReplayList(m_options.listings, current, channel, now);
  std::vector<ArchiveEpgRow> rows;
  rows.reserve(m_entries.size());
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const data::EpgEntry& e = m_entries[i];
    // Only the top row can match the current programme, and only when the starts agree, since the
    // list may begin with another entry.
    const bool currentRow = i == 0 && current && e.start == current->start;
    const bool live = currentRow || e.isLiveNow(now) || e.isNowPlaying;
    std::string time = e.timeRangeDisplay();
    if (time.empty()) time = e.startTimeOnly();
    rows.push_back(
        {.time = QString::fromStdString(time),
         .title = e.title.empty() ? QStringLiteral("\u2014") : QString::fromStdString(e.title),
         .duration = QString::fromStdString(e.durationLabel()),
         .live = live,
         .replayable = m_options.onReplayProgram && !live && e.canReplayOn(channel, now)});
  }
  m_rows.setRows(std::move(rows));
}

QString ArchiveEpgSheet::title() const {
  return QStringLiteral("Arhivă — %1").arg(QString::fromStdString(m_options.channel.name));
}

QString ArchiveEpgSheet::subtitle() const {
  return QStringLiteral("Cel mai recent sus · %1 zile").arg(archiveDays(m_options.channel));
}

QString ArchiveEpgSheet::bodyText() const {
  // Loading is tested first, so an error passed along with it stays hidden.
  if (m_options.isLoading) return {};
  if (!m_error.isEmpty()) return m_error;
  if (m_entries.empty()) return QString::fromUtf8(kEmpty);
  return {};
}

int ArchiveEpgSheet::firstFocusIndex() const {
  const auto& all = m_rows.rows();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].replayable) return static_cast<int>(i);
  }
  return -1;
}

void ArchiveEpgSheet::press(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  // A replayable row implies that onReplayProgram was set, so the call below never meets an empty
  // function.
  if (!m_rows.rows()[static_cast<std::size_t>(index)].replayable) return;
  // The callback may close the sheet: it runs on a copy.
  const data::EpgEntry programme = m_entries[static_cast<std::size_t>(index)];
  const auto replay = m_options.onReplayProgram;
  replay(programme);
}

void ArchiveEpgSheet::close() {
  if (m_onClose) m_onClose();
}

ui::TvSheetHandle showArchiveEpgSheet(ui::TvSheetHost& host, ArchiveEpgSheet::Options options,
                                      std::function<void()> closed) {
  return openLiveSheet(host, kSheet, new ArchiveEpgSheet(std::move(options)), std::move(closed));
}

}  // namespace tarvio::live
