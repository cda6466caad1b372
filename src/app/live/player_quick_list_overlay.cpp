/*
 * Turns the owner's inputs into a row model and a category model, and tracks the focused row, the
 * focused category and whether the bar has the focus. Keys and taps either move that focus or call
 * the owner's callbacks; the lists change only when setInputs stores new inputs and derive
 * rebuilds both models. Requests that the view move its focus go through afterFrame, tied to a
 * life token that the destructor ends.
 */
#include "live/player_quick_list_overlay.h"

#include <algorithm>
#include <utility>

#include "live/live_channel_list_texts.h"
#include "live/live_frames.h"
#include "support/text/text_functions.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

namespace {

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Only pictures of the web: a local or odd address shows the TV icon.
QString logoAddress(const std::string& icon) {
  // Trimming comes first so that an address with leading blanks still passes the prefix test.
  const QString address = fromStd(support::text::trimmed(icon));
  if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    return address;
  }
  return {};
}

// A fraction up to and including this one is stored as 0, so 0.02 draws no bar and 0.03 does.
constexpr double kShortestProgress = 0.02;

}  // namespace

PlayerQuickListOverlay::PlayerQuickListOverlay(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  // Must be filled in before derive(), which calls it without a check.
  if (!m_options.nowSecs) m_options.nowSecs = [] { return data::epgNowSeconds(); };
  // The inputs are moved out of the options, so from here on only m_inputs may be read. The two
  // index lines below depend on it already holding the rows and categories.
  m_inputs = std::move(m_options.inputs);
  m_focusedIndex = clampedIndex(m_inputs.currentIndex);
  m_focusedCategoryIndex = categoryIndexForId();
  derive();
  // Nothing can be connected to the signal while the constructor runs, so the claim is left to
  // afterFrame.
  afterFrame([this] { emit claimRequested(); });
}

// Deferred actions capture this, so the token they are watched by is ended before any member is
// destroyed.
PlayerQuickListOverlay::~PlayerQuickListOverlay() { m_life.end(); }

void PlayerQuickListOverlay::afterFrame(std::function<void()> action) {
  afterFrameWhileAlive(m_options.afterFrame, m_life.watch(), std::move(action));
}

int PlayerQuickListOverlay::clampedIndex(int index) const {
  // The inner max keeps the upper bound from falling to -1 on an empty list. With 5 rows an index
  // of 7 becomes 4; with none the result is 0, which points at no row, so callers still check
  // rowCount().
  return std::clamp(index, 0, std::max(0, rowCount() - 1));
}

int PlayerQuickListOverlay::categoryIndexForId() const {
  // A missing id and an id not in the list both give 0, even when there are no categories, so the
  // index must be checked before it is used.
  if (!m_inputs.categoryId) return 0;
  const auto& categories = m_inputs.categories;
  const auto at = std::find_if(categories.begin(), categories.end(),
                               [&](const auto& c) { return c.categoryId == *m_inputs.categoryId; });
  return at == categories.end() ? 0 : static_cast<int>(at - categories.begin());
}

void PlayerQuickListOverlay::setFocus(int index, int categoryIndex, bool barFocused) {
  // One signal covers all three values, and an unchanged set emits nothing. When the view reports
  // back a focus move that was made here, the report therefore ends at this test.
  if (index == m_focusedIndex && categoryIndex == m_focusedCategoryIndex &&
      barFocused == m_categoryBarFocused) {
    return;
  }
  m_focusedIndex = index;
  m_focusedCategoryIndex = categoryIndex;
  m_categoryBarFocused = barFocused;
  emit focusChanged();
}

void PlayerQuickListOverlay::setInputs(Inputs inputs) {
  if (inputs == m_inputs) return;
  const Inputs previous = std::exchange(m_inputs, std::move(inputs));
  const bool sameCategory = previous.categoryId == m_inputs.categoryId;
  const bool sameCount = previous.itemLabels.size() == m_inputs.itemLabels.size();
  int focused = m_focusedIndex;
  int categoryFocused = std::clamp(m_focusedCategoryIndex, 0,
                                   std::max(0, static_cast<int>(m_inputs.categories.size()) - 1));
  // 1 and 2
  if (sameCategory && sameCount) {
    // With the same list, the focus moves only if the playing row does. If the user is on row 7
    // and only programme data changes, the focus stays there; if the playing row goes from 2 to 3,
    // it jumps to 3.
    if (previous.currentIndex != m_inputs.currentIndex) {
      focused = clampedIndex(m_inputs.currentIndex);
      // The scroll request below is sent at once and refers to the focused row, so the new index
      // has to be stored first.
      setFocus(focused, categoryFocused, m_categoryBarFocused);
      emit scrollRequested(false);
    }
  } else {
    // Another category or another number of rows makes the old position meaningless, so the focus
    // returns to the playing row.
    focused = clampedIndex(m_inputs.currentIndex);
    afterFrame([this] {
      emit scrollRequested(false);
      // Read when the action runs, not when it is queued, so a picker opened in the meantime keeps
      // the focus.
      if (!m_inputs.categoryPickerOpen) emit focusRequested(Rows);
    });
  }
  // 3 and 4: the picker's rows follow the model.
  if (!sameCategory) categoryFocused = categoryIndexForId();
  // 5 and 6; categories that arrive while the picker is open get the focus as they come.
  const bool otherCategories = previous.categories.size() != m_inputs.categories.size();
  // Only the number of categories is compared. Going from 0 to 12 with the picker open counts as
  // an arrival and focuses the chosen category; a mere change of name does not.
  if (otherCategories) categoryFocused = categoryIndexForId();
  if ((!previous.categoryPickerOpen || otherCategories) && m_inputs.categoryPickerOpen) {
    categoryFocused = categoryIndexForId();
    afterFrame([this] { emit focusRequested(Category); });
  } else if (previous.categoryPickerOpen && !m_inputs.categoryPickerOpen) {
    afterFrame([this] { emit focusRequested(Rows); });
  }
  setFocus(focused, categoryFocused, m_categoryBarFocused);
  derive();
}

void PlayerQuickListOverlay::derive() {
  // Checked in debug builds only; in others rich() is false without the index and the rows come
  // out plain.
  Q_ASSERT(!m_inputs.streams || m_options.groups);
  const bool richRows = rich();
  // Read once, so that every row's progress is measured at the same moment.
  const std::int64_t now = m_options.nowSecs();
  std::vector<PlayerQuickListRow> rows;
  rows.reserve(m_inputs.itemLabels.size());
  for (std::size_t i = 0; i < m_inputs.itemLabels.size(); ++i) {
    PlayerQuickListRow row;
    row.label = m_inputs.itemLabels[i];
    row.current = static_cast<int>(i) == m_inputs.currentIndex;
    if (richRows) {
      // The index is in range because rich() demands exactly one stream per label.
      const data::LiveStream& s = (*m_inputs.streams)[i];
      row.rich = true;
      // A channel without a positive number takes its position: the fifth row with num 0 shows 5.
      const std::int64_t number = s.num >= 1 ? s.num : static_cast<std::int64_t>(i) + 1;
      // The name is inserted last, so a "%1" inside it is not taken for a placeholder.
      row.title = QStringLiteral("%1. %2").arg(number).arg(
          fromStd(liveChannelListDisplayName(*m_options.groups, s)));
      row.logo = logoAddress(s.streamIcon);
      row.badge = fromStd(liveChannelQualityBadgeLabel(s));
      row.previewing = m_inputs.previewStreamId == s.streamId;
      const auto* entry = m_inputs.epgByStreamId.find(s.streamId);
      // A missing entry and one without a title are treated alike: a dash, no time and no bar.
      if (!entry || entry->title.empty()) {
        row.programme = QStringLiteral("\u2014");
      } else {
        row.programme = fromStd(entry->title);
        row.programmeTime = fromStd(entry->timeRangeDisplay());
        const double progress = entry->progressFraction(now);
        row.progress = progress > kShortestProgress ? progress : 0;
      }
    }
    rows.push_back(std::move(row));
  }
  m_rows.setRows(std::move(rows));
  std::vector<PlayerQuickListCategoryRow> categories;
  categories.reserve(m_inputs.categories.size());
  for (const data::LiveCategory& c : m_inputs.categories) {
    // Without a chosen category no row is marked current, although the focus index still falls
    // back to the first.
    categories.push_back({.name = fromStd(c.categoryName),
                          .count = c.channelCount > 0 ? QString::number(c.channelCount) : QString(),
                          .current = m_inputs.categoryId && c.categoryId == *m_inputs.categoryId});
  }
  m_categoryRows.setRows(std::move(categories));
  emit changed();
}

bool PlayerQuickListOverlay::rich() const {
  // It is all or nothing: 10 labels with 9 streams make every row plain.
  return m_inputs.streams && m_inputs.streams->size() == m_inputs.itemLabels.size() &&
         m_options.groups;
}

// Loading while rows are present shows neither the spinner nor the empty state, so the present
// rows stay up.
bool PlayerQuickListOverlay::spinnerShown() const { return m_inputs.isLoading && rowCount() == 0; }

bool PlayerQuickListOverlay::emptyShown() const { return !m_inputs.isLoading && rowCount() == 0; }

QString PlayerQuickListOverlay::barTitle() const {
  return m_inputs.categoryName.empty() ? QString::fromUtf8(kNoCategory)
                                       : fromStd(m_inputs.categoryName);
}

QString PlayerQuickListOverlay::barCount() const {
  return rowCount() > 0 ? QStringLiteral("%1 canale").arg(rowCount()) : QString();
}

QString PlayerQuickListOverlay::hint() const {
  // While the picker is open its hint replaces even a text set by the owner.
  if (m_inputs.categoryPickerOpen) return QString::fromUtf8(kPickerHint);
  return m_inputs.hintText.value_or(QString::fromUtf8(kDefaultHint));
}

// Keys ---------------------------------------------------------------------------------------

bool PlayerQuickListOverlay::backKey(int key, int modifiers) const {
  const auto tv = ui::tvKeyOf(key, Qt::KeyboardModifiers(modifiers));
  return tv && ui::FireTvKeys::isNavigationBack(*tv);
}

bool PlayerQuickListOverlay::channelKey(int key, int modifiers, bool release, bool repeat) {
  if (backKey(key, modifiers)) {
    // Back acts on the press. Its release does nothing but is still reported as handled, so it is
    // not passed on.
    if (!release && m_options.onClose) m_options.onClose();
    return true;
  }
  const auto tv = ui::tvKeyOf(key, Qt::KeyboardModifiers(modifiers));
  if (release || !tv) return false;
  switch (*tv) {
    case ui::TvKey::arrowUp:
      if (m_focusedIndex < 1) {
        focusCategoryBar();
      } else {
        focusChannel(m_focusedIndex - 1);
      }
      return true;
    case ui::TvKey::arrowDown:
      // On the last row Down is handled without moving.
      if (m_focusedIndex < rowCount() - 1) focusChannel(m_focusedIndex + 1);
      return true;
    case ui::TvKey::arrowRight:
      if (!m_options.onShowGuide) return false;
      if (rowCount() > 0) m_options.onShowGuide(m_focusedIndex);
      return true;
    case ui::TvKey::arrowLeft:
      if (m_options.onClose) m_options.onClose();
      return true;
    default:
      break;
  }
  // Repeats are refused, so holding OK selects once.
  if (!ui::FireTvKeys::isOkSelect(*tv) || repeat) return false;
  if (rowCount() > 0 && m_options.onSelected) m_options.onSelected(m_focusedIndex);
  return true;
}

bool PlayerQuickListOverlay::categoryBarKey(int key, int modifiers, bool release, bool repeat) {
  if (backKey(key, modifiers)) {
    // The whole list closes, the picker with it.
    if (!release && m_options.onClose) m_options.onClose();
    return true;
  }
  const auto tv = ui::tvKeyOf(key, Qt::KeyboardModifiers(modifiers));
  if (release || !tv) return false;
  if (*tv == ui::TvKey::arrowLeft) {
    if (m_options.onClose) m_options.onClose();
    return true;
  }
  if (*tv == ui::TvKey::arrowDown) {
    // Down goes to whatever lies under the bar, the picker or the rows; if that is empty, the key
    // is left to others.
    if (m_inputs.categoryPickerOpen) {
      if (m_inputs.categories.empty()) return false;
      focusCategory(m_focusedCategoryIndex);
      return true;
    }
    if (rowCount() == 0) return false;
    focusChannel(m_focusedIndex);
    return true;
  }
  if (!ui::FireTvKeys::isOkSelect(*tv) || repeat) return false;
  if (m_options.onCategoryBarPressed) m_options.onCategoryBarPressed();
  return true;
}

bool PlayerQuickListOverlay::categoryKey(int key, int modifiers, bool release, bool repeat) {
  if (backKey(key, modifiers)) {
    if (!release) {
      // If the owner closes the picker inside this callback, setInputs asks for the rows; the
      // request for the bar is made after that.
      if (m_options.onCategoryPickerClose) m_options.onCategoryPickerClose();
      focusCategoryBar();
    }
    return true;
  }
  const auto tv = ui::tvKeyOf(key, Qt::KeyboardModifiers(modifiers));
  if (release || !tv) return false;
  const int count = static_cast<int>(m_inputs.categories.size());
  if (*tv == ui::TvKey::arrowUp) {
    if (m_focusedCategoryIndex < 1) {
      focusCategoryBar();
    } else {
      focusCategory(m_focusedCategoryIndex - 1);
    }
    return true;
  }
  if (*tv == ui::TvKey::arrowDown) {
    // Unlike the row list, the last category leaves Down unhandled; with no categories, 0 >= -1
    // holds as well.
    if (m_focusedCategoryIndex >= count - 1) return false;
    focusCategory(m_focusedCategoryIndex + 1);
    return true;
  }
  if (!ui::FireTvKeys::isOkSelect(*tv) || repeat) return false;
  if (m_focusedCategoryIndex < count && m_options.onCategoryChosen) {
    m_options.onCategoryChosen(
        m_inputs.categories[static_cast<std::size_t>(m_focusedCategoryIndex)]);
  }
  return true;
}

bool PlayerQuickListOverlay::panelKey(int key, int modifiers, bool release, bool) {
  if (!backKey(key, modifiers)) return false;
  if (!release) {
    // Back closes one layer at a time here: the picker if it is open, otherwise the list.
    if (m_inputs.categoryPickerOpen) {
      if (m_options.onCategoryPickerClose) m_options.onCategoryPickerClose();
    } else if (m_options.onClose) {
      m_options.onClose();
    }
  }
  return true;
}

// Pointer and focus --------------------------------------------------------------------------

void PlayerQuickListOverlay::rowTapped(int index) {
  if (index < 0 || index >= rowCount()) return;
  // The focused index is not touched; it follows once new inputs bring another current row.
  if (m_options.onSelected) m_options.onSelected(index);
}

void PlayerQuickListOverlay::barTapped() {
  if (m_options.onCategoryBarPressed) m_options.onCategoryBarPressed();
}

void PlayerQuickListOverlay::categoryTapped(int index) {
  if (index < 0 || index >= static_cast<int>(m_inputs.categories.size())) return;
  if (m_options.onCategoryChosen) {
    m_options.onCategoryChosen(m_inputs.categories[static_cast<std::size_t>(index)]);
  }
}

void PlayerQuickListOverlay::closeTapped() {
  if (m_options.onClose) m_options.onClose();
}

void PlayerQuickListOverlay::categoryFocused(int index) {
  if (index < 0 || index >= static_cast<int>(m_inputs.categories.size())) return;
  // The view already has the focus on this row, so only the state is stored and no new request is
  // made.
  setFocus(m_focusedIndex, index, false);
}

void PlayerQuickListOverlay::barFocusChanged(bool focused) {
  if (focused != m_categoryBarFocused) setFocus(m_focusedIndex, m_focusedCategoryIndex, focused);
}

void PlayerQuickListOverlay::panelFocusLost() {
  afterFrame([this] { emit claimRequested(); });
}

void PlayerQuickListOverlay::focusChannel(int index) {
  if (index < 0 || index >= rowCount()) return;
  setFocus(index, m_focusedCategoryIndex, false);
  // Both requests share one action, so the focus is asked for before the scroll.
  afterFrame([this] {
    emit focusRequested(Rows);
    emit scrollRequested(true);
  });
}

void PlayerQuickListOverlay::focusCategoryBar() {
  // The row index is kept, so Down from the bar returns to the same row.
  setFocus(m_focusedIndex, m_focusedCategoryIndex, true);
  afterFrame([this] { emit focusRequested(Bar); });
}

void PlayerQuickListOverlay::focusCategory(int index) {
  if (index < 0 || index >= static_cast<int>(m_inputs.categories.size())) return;
  setFocus(m_focusedIndex, index, false);
  afterFrame([this] { emit focusRequested(Category); });
}

double PlayerQuickListOverlay::scrollTarget(int index, double maxOffset) {
  // Row 0 gives -120 and is raised to 0; row 3 gives 264 - 120 = 144, or 100 if that is the
  // largest offset. A negative maxOffset counts as 0, which keeps the bounds in order.
  return std::clamp(static_cast<double>(index) * kRowHeight - kScrollLead, 0.0,
                    std::max(0.0, maxOffset));
}

}  // namespace tarvio::live
