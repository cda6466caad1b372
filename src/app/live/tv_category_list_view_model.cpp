/*
 * Moves focus through a category list where each row has its own focus node. Row 0 uses a node
 * supplied from outside, and the later rows use nodes made here, kept in step with the item count
 * by syncNodes(). Key events go through the phase tracker to key(), which moves with focusIndex()
 * or emits a signal for leaving the list.
 */
#include "live/tv_category_list_view_model.h"

#include <algorithm>

#include "support/time/clock.h"

namespace tarvio::live {

TvCategoryListViewModel::TvCategoryListViewModel(QObject* parent)
    : QObject(parent), m_clock(&support::Clock::steady()) {
  // Builds the key tracker, which keyPressed() and keyReleased() use without a null check.
  setClockForTesting(m_clock);
}

void TvCategoryListViewModel::setClockForTesting(const support::Clock* clock) {
  m_clock = clock;
  m_keys = std::make_unique<ui::KeyPhaseTracker>(
      [this](const ui::KeyStroke& stroke) {
        return key(m_keyRow, stroke.key, stroke.phase != ui::KeyPhase::release,
                   stroke.phase == ui::KeyPhase::repeat);
      },
      *clock);
}

bool TvCategoryListViewModel::keyPressed(int row, int qtKey, int modifiers, bool autoRepeat) {
  // Set before feed(), because the tracker's callback passes on a stroke without its row and reads
  // it from here.
  m_keyRow = row;
  return m_keys->feed(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool TvCategoryListViewModel::keyReleased(int row, int qtKey, int modifiers, bool autoRepeat) {
  m_keyRow = row;
  return m_keys->feed(QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

// Detaches the items from their nodes before the nodes are destroyed.
TvCategoryListViewModel::~TvCategoryListViewModel() { syncNodes(0); }

void TvCategoryListViewModel::setItemCount(int count) {
  count = std::max(0, count);
  if (count == m_itemCount) return;
  m_itemCount = count;
  // Runs before the signal, so a handler that calls nodeFor() finds the new rows' nodes.
  syncNodes(count);
  emit itemCountChanged();
}

void TvCategoryListViewModel::setFirstFocusNode(ui::TvFocusNode* node) {
  if (node == m_firstFocusNode) return;
  m_firstFocusNode = node;
  emit firstFocusNodeChanged();
}

void TvCategoryListViewModel::syncNodes(int count) {
  // Row 0 needs no node here: 4 items give 3 nodes, and m_nodes[0] belongs to row 1.
  const std::size_t wanted = count > 1 ? static_cast<std::size_t>(count - 1) : 0;
  while (m_nodes.size() < wanted) {
    const int row = static_cast<int>(m_nodes.size()) + 1;
    // Parented, so QML never collects a node it was handed.
    m_nodes.push_back(
        std::make_unique<ui::TvFocusNode>(QStringLiteral("categoryRow%1").arg(row), this));
  }
  // Surplus nodes go from the end; their items lose the focus with them.
  while (m_nodes.size() > wanted) {
    ui::TvFocusNode* node = m_nodes.back().get();
    // The item must give up its focus before setItem(nullptr), after which the node no longer
    // leads to it.
    if (QQuickItem* item = node->item(); item && item->hasActiveFocus()) item->setFocus(false);
    node->setItem(nullptr);
    m_nodes.pop_back();
  }
}

// Null for an index out of range, and for row 0 until a first node is set, so callers must check.
ui::TvFocusNode* TvCategoryListViewModel::nodeFor(int index) const {
  if (index == 0) return m_firstFocusNode;
  if (index < 1 || index > static_cast<int>(m_nodes.size())) return nullptr;
  return m_nodes[static_cast<std::size_t>(index - 1)].get();
}

void TvCategoryListViewModel::moveTo(int index) {
  if (index == m_index) return;
  m_index = index;
  emit currentIndexChanged();
}

void TvCategoryListViewModel::focusIndex(int index) {
  if (index < 0 || index >= m_itemCount) return;
  moveTo(index);
  if (ui::TvFocusNode* node = nodeFor(index)) node->requestFocus();
  emit scrollRequested(index);
}

// Makes the row current and scrolls to it like focusIndex(), but leaves the keyboard focus where
// it is.
void TvCategoryListViewModel::revealIndex(int index) {
  if (index < 0 || index >= m_itemCount) return;
  moveTo(index);
  emit scrollRequested(index);
}

bool TvCategoryListViewModel::anyRowFocused() const {
  if (m_firstFocusNode && m_firstFocusNode->hasFocus()) return true;
  for (const auto& node : m_nodes) {
    if (node->hasFocus()) return true;
  }
  return false;
}

bool TvCategoryListViewModel::key(int row, int qtKey, bool press, bool repeat) {
  if (!press) return false;
  const std::int64_t now = m_clock->nowMs();
  // Only a fresh press is recorded as the start of a hold; repeats go to step() with the same key.
  if (!repeat) m_steps.pressed(qtKey, now);
  const int last = m_itemCount - 1;
  switch (qtKey) {
    case Qt::Key_Down: {
      // With 10 items, a step of 4 down from row 7 gives 11, clamped to 9. On the last row the
      // target equals row, so nothing moves but the key is still handled.
      const int target =
          std::clamp(row + m_steps.step(qtKey, repeat, m_holdAcceleration, now), 0, last);
      if (target != row) focusIndex(target);
      return true;
    }
    case Qt::Key_Up: {
      // Up on the first row leaves the list only if m_hasMoveUpFromFirst is set; otherwise the key
      // is swallowed.
      if (row == 0) {
        if (m_hasMoveUpFromFirst) emit moveUpFromFirst();
        return true;
      }
      const int target =
          std::clamp(row - m_steps.step(qtKey, repeat, m_holdAcceleration, now), 0, last);
      if (target != row) focusIndex(target);
      return true;
    }
    case Qt::Key_Left:
      emit mainNavigationRequested();
      return true;
    case Qt::Key_Right:
      emit moveRight(row);
      return true;
    default:
      return false;
  }
}

// Gives the offset that just shows the row, or -1 to stay. With a row extent of 50, row 9 ends at
// 500; at offset 0 and a viewport of 400 the result is 100, if maxExtent allows it.
double TvCategoryListViewModel::scrollTarget(int index, double offset, double viewport,
                                             double maxExtent) const {
  const double top = index * m_rowExtent;
  if (top < offset) return top;
  if (top + m_rowExtent > offset + viewport) {
    return std::clamp(top + m_rowExtent - viewport, 0.0, std::max(0.0, maxExtent));
  }
  return -1;
}

}  // namespace tarvio::live
