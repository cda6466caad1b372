/*
 * Sizes the options panel for the screen, fills its row model, and runs the chosen entry's action
 * only after the sheet has given its result, a row index that is checked against a copy of the
 * entries.
 */
#include "live/player_options_sheet.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "live/live_sheet_result.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/PlayerOptionsSheet.qml"));

}  // namespace

PlayerOptionsSheet::PlayerOptionsSheet(std::vector<PlayerOptionItem> items, double screenWidth,
                                       double screenHeight, QObject* parent)
    : QObject(parent),
      m_panelWidth(panelWidthFor(screenWidth)),
      m_listHeight(listHeightFor(items.size(), screenHeight)) {
  m_items.setRows(std::move(items));
}

double PlayerOptionsSheet::panelWidthFor(double screenWidth) {
  // The lower bound wins over the insets: a width of 360 gives 328, 960 is capped at 352, and 200
  // still gives 240.
  return std::clamp(screenWidth - 2 * kSideInset, kMinWidth, kMaxWidth);
}

double PlayerOptionsSheet::listHeightFor(std::size_t entries, double screenHeight) {
  // On a height of 540, five entries take their full 200, while eight would need 320 and stop at
  // 226.8.
  return std::min(kEntryHeight * static_cast<double>(entries), kMaxListShare * screenHeight);
}

QCoro::Task<void> PlayerOptionsSheet::show(PlayerMenuContext context,
                                           std::vector<PlayerOptionItem> items) {
  if (!context.sheets) co_return;
  // The actions stay here: the sheet goes with its host, the entries may outlive it.
  std::vector<PlayerOptionItem> kept = items;
  auto* sheet = new PlayerOptionsSheet(std::move(items), context.width, context.height);
  const std::optional<QVariant> chosen = co_await awaitSheetResult(*context.sheets, kSheet, sheet);
  if (!chosen || !chosen->canConvert<int>()) co_return;
  const int row = chosen->toInt();
  if (row < 0 || row >= static_cast<int>(kept.size())) co_return;
  if (kept[static_cast<std::size_t>(row)].onTap) kept[static_cast<std::size_t>(row)].onTap();
}

}  // namespace tarvio::live
