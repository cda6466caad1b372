/*
 * Backs a strip of eight chips, six modes followed by two actions, and turns remote keys and
 * clicks into signals. Choosing a mode only emits modeChosen; the highlight moves when
 * selectedMode is then set, which rebuilds the rows. Moving focus between chips is left to the
 * caller, which gets the target index from key().
 */
#include "radio/radio_mode_chips_bar_view_model.h"

#include <algorithm>
#include <vector>

#include "radio/radio_player_bar_view_model.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::radio {

namespace {

// Both tables are indexed by chip position up to kRefreshIndex, so they need eight entries in the
// same order.
const char* const kLabels[] = {"Top",     "Țări",     "Genuri", "RDS",
                               "Recente", "Favorite", "Sort",   "Reîncarcă"};
const char* const kIcons[] = {"trending_up", "flag",     "library_music", "lyrics",
                              "history",     "favorite", "sort",          "refresh"};

}  // namespace

RadioModeChipsBarViewModel::RadioModeChipsBarViewModel(QObject* parent) : QObject(parent) {
  rebuild();
}

QColor RadioModeChipsBarViewModel::ringColor() { return RadioPlayerBarViewModel::ringColor(); }

void RadioModeChipsBarViewModel::setSelectedMode(int mode) {
  if (mode == m_selectedMode) return;
  m_selectedMode = mode;
  // Rows are replaced before the signal, so its listeners find the chips already matching the new
  // mode.
  rebuild();
  emit selectedModeChanged();
}

void RadioModeChipsBarViewModel::rebuild() {
  std::vector<RadioModeChipRow> rows;
  for (int i = 0; i <= kRefreshIndex; ++i) {
    rows.push_back({.label = QString::fromUtf8(kLabels[i]),
                    .focusLabel = i < kModeCount
                                      ? QStringLiteral("radioMode_%1").arg(i)
                                      : QStringLiteral("radioAction_%1").arg(i - kModeCount),
                    .icon = QString::fromLatin1(kIcons[i]),
                    .selected = i < kModeCount && i == m_selectedMode});
  }
  m_chips.setRows(std::move(rows));
}

// Left from chip 6 gives target 5 and emits modeChosen(5); Right from 5 gives 6, an action chip,
// and emits nothing.
int RadioModeChipsBarViewModel::goTo(int index, bool select) {
  const int target = std::clamp(index, 0, kRefreshIndex);
  if (select && target < kModeCount) emit modeChosen(target);
  return target;
}

int RadioModeChipsBarViewModel::key(int index, int key, bool autoRepeat) {
  if (autoRepeat) return kIgnored;
  if (key == Qt::Key_Left) {
    if (index == 0) {
      ui::TvShellHooks::focusMainNavigation();
      return kHandled;
    }
    return goTo(index - 1, index - 1 < kModeCount);
  }
  if (key == Qt::Key_Right) {
    if (index >= kRefreshIndex) return kHandled;
    return goTo(index + 1, index + 1 < kModeCount);
  }
  return kIgnored;
}

void RadioModeChipsBarViewModel::press(int index) {
  if (index >= 0 && index < kModeCount) {
    emit modeChosen(index);
  } else if (index == kSortIndex) {
    emit sortRequested();
  } else if (index == kRefreshIndex) {
    emit refreshRequested();
  }
}

}  // namespace tarvio::radio
