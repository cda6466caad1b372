/*
 * Asks the user to choose one of several channels and hands the answer to a waiting coroutine.
 * show fills the rows and texts, opens the picker and suspends until closed is emitted. choose,
 * dismiss, a second show and the destructor all end the question through finish, where −1 stands
 * for no choice.
 */
#include "sports/sport_hub_channel_picker.h"

#include <QCoroSignal>
#include <QCoroTask>

namespace tarvio::sports {

SportHubChannelPicker::SportHubChannelPicker(QObject* parent) : QObject(parent) {}

SportHubChannelPicker::~SportHubChannelPicker() {
  // A caller still waiting hears "no choice" before the picker goes.
  if (m_open) finish(-1);
}

QCoro::Task<std::optional<int>> SportHubChannelPicker::show(
    double windowWidth, const std::vector<SportHubChannelMatch>& channels, const SportsEvent& event,
    const ui::AppStrings& strings) {
  if (channels.empty()) co_return std::nullopt;
  // Comes before this call waits on closed, so the −1 reaches only the earlier caller.
  if (m_open) finish(-1);
  const bool sheet = windowWidth < kSheetBelowWidth;
  const QString league = QString::fromStdString(event.league);
  std::vector<SportHubChannelTileRow> rows;
  rows.reserve(channels.size());
  for (std::size_t k = 0; k < channels.size(); ++k) {
    // The first row is the recommendation; only the sheet shows its guide block.
    rows.push_back(
        SportHubChannelTileRow::of(channels[k], strings, league, k == 0, sheet && k == 0));
  }
  m_rows.setRows(std::move(rows));
  m_sheet = sheet;
  m_title = strings.sportHubWatchTitle();
  m_matchLine = QString::fromStdString(event.homeTeam) + QStringLiteral(" — ") +
                QString::fromStdString(event.awayTeam);
  m_countLine = strings.sportHubLiveChannelsCount(static_cast<int>(channels.size()));
  m_open = true;
  emit changed();
  // The channels, event and strings are references and are not used after this wait, so they need
  // not outlive it.
  const int chosen = co_await qCoro(this, &SportHubChannelPicker::closed);
  if (chosen < 0) co_return std::nullopt;
  co_return chosen;
}

void SportHubChannelPicker::finish(int row) {
  // Cleared before closed is emitted, so a caller that resumes can show the picker again without
  // dismissing anything.
  m_open = false;
  emit changed();
  emit closed(row);
}

void SportHubChannelPicker::choose(int row) {
  if (!m_open) return;
  // With 3 rows, 0 to 2 are choices; any other number counts as a dismissal.
  finish(row >= 0 && row < m_rows.count() ? row : -1);
}

void SportHubChannelPicker::dismiss() {
  if (m_open) finish(-1);
}

int SportHubChannelPicker::key(int row, int qtKey) const {
  // There is no wrapping: with 3 rows, Down on row 1 gives 2 and Down on row 2 gives −1.
  if (qtKey == Qt::Key_Up && row > 0) return row - 1;
  if (qtKey == Qt::Key_Down && row + 1 < m_rows.count()) return row + 1;
  return -1;
}

}  // namespace tarvio::sports
