/*
 * Builds the rows of a one-choice sheet and, in choose(), waits for its result and reduces it to a
 * valid row or none. The row is an index into the labels given by the caller.
 */
#include "live/player_choice_sheet.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include "live/live_sheet_result.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/PlayerChoiceSheet.qml"));

}  // namespace

PlayerChoiceSheet::PlayerChoiceSheet(QString title, const QStringList& labels,
                                     std::optional<int> marked, double screenHeight,
                                     QObject* parent)
    : QObject(parent), m_title(std::move(title)), m_maxListHeight(kMaxListShare * screenHeight) {
  std::vector<AspectRatioRow> rows;
  for (int i = 0; i < labels.size(); ++i) rows.push_back({labels[i], marked && *marked == i});
  m_rows.setRows(std::move(rows));
  // A mark outside the labels checks no row and leaves m_marked at -1.
  if (marked && *marked >= 0 && *marked < labels.size()) m_marked = *marked;
}

double PlayerChoiceSheet::scrollTarget(int selected, double maxScroll) const {
  // On a 1080 high screen the list is at most 594 high: row 5 gives 280 - 148.5 = 131.5, row 2
  // gives a negative value and so 0.
  const double target = std::max(0, selected) * kRowHeight - 0.25 * m_maxListHeight;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  return std::clamp(target, 0.0, std::max(0.0, maxScroll));
}

QCoro::Task<std::optional<int>> PlayerChoiceSheet::choose(PlayerMenuContext context, QString title,
                                                          QStringList labels,
                                                          std::optional<int> marked) {
  if (!context.sheets) co_return std::nullopt;
  const auto count = labels.size();
  auto* sheet = new PlayerChoiceSheet(std::move(title), labels, marked, context.height);
  const std::optional<QVariant> chosen = co_await awaitSheetResult(*context.sheets, kSheet, sheet);
  if (!chosen || !chosen->canConvert<int>()) co_return std::nullopt;
  const int row = chosen->toInt();
  if (row < 0 || row >= count) co_return std::nullopt;
  co_return row;
}

}  // namespace tarvio::live
