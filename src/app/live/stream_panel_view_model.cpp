/*
 * Moves one position through a channel list by keys and tells the view when to scroll. Raw key
 * events pass through the phase tracker, which calls key() with press and repeat sorted out;
 * setInputs() brings in the screen's own position and row count. Scrolling and focus requests that
 * must see the updated list wait for m_afterFrame, guarded by a QPointer because the panel may be
 * gone by then.
 */
#include "live/stream_panel_view_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QPointer>

#include "support/time/clock.h"

namespace tarvio::live {

StreamPanelViewModel::StreamPanelViewModel(Callbacks callbacks, AfterFrame afterFrame,
                                           const support::Clock& clock, QObject* parent)
    : QObject(parent),
      m_callbacks(std::move(callbacks)),
      m_afterFrame(std::move(afterFrame)),
      m_clock(clock),
      m_keys(
          [this](const ui::KeyStroke& stroke) {
            return key(stroke.key, stroke.phase != ui::KeyPhase::release,
                       stroke.phase == ui::KeyPhase::repeat);
          },
          clock) {}

bool StreamPanelViewModel::keyPressed(int qtKey, int modifiers, bool autoRepeat) {
  return m_keys.feed(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool StreamPanelViewModel::keyReleased(int qtKey, int modifiers, bool autoRepeat) {
  return m_keys.feed(QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

void StreamPanelViewModel::setInputs(std::optional<std::string> categoryId, int initialIndex,
                                     int rowCount, bool holdAcceleration) {
  const bool first = !m_hasInputs;
  // Taken before setIndex() overwrites it, for the echo test below. If the keys moved 4 to 5 and
  // the screen then passes 5 back, initialIndex equals this value and no jump is requested.
  const int indexBefore = m_index;
  const bool categoryChanged = categoryId != m_categoryId;
  const bool initialChanged = initialIndex != m_initialIndex;
  const bool rowsChanged = rowCount != m_rows;
  const bool accelerationChanged = holdAcceleration != m_holdAcceleration;
  m_hasInputs = true;
  m_categoryId = std::move(categoryId);
  m_initialIndex = initialIndex;
  m_rows = rowCount;
  m_holdAcceleration = holdAcceleration;
  // Stored as given, even past the last row; counterText(), key() and scrollTarget() clamp it when
  // they use it.
  if (first || categoryChanged || initialChanged) setIndex(initialIndex);
  if (first || rowsChanged || accelerationChanged) emit inputsChanged();
  if (rowsChanged) emit counterChanged();
  if (first) {
    QPointer<StreamPanelViewModel> self(this);
    m_afterFrame([self] {
      if (self) emit self->scrollRequested(self->m_index, false);
    });
    return;
  }
  // The screen echoing the position the keys just chose is no jump: it would cut the scroll
  // animation short.
  const bool echo =
      initialChanged && !categoryChanged && !rowsChanged && initialIndex == indexBefore;
  if ((categoryChanged || initialChanged || rowsChanged) && !echo) {
    emit scrollRequested(m_index, false);
  }
}

QString StreamPanelViewModel::counterText() const {
  if (m_rows <= 0) return {};
  return QStringLiteral("%1 / %2").arg(clamped(m_index) + 1).arg(m_rows);
}

int StreamPanelViewModel::clamped(int position) const {
  // The inner max keeps the upper bound from falling below 0 without rows, which std::clamp does
  // not allow.
  return std::clamp(position, 0, std::max(0, m_rows - 1));
}

void StreamPanelViewModel::setIndex(int position) {
  if (position == m_index) return;
  m_index = position;
  emit currentIndexChanged();
  emit counterChanged();
}

void StreamPanelViewModel::focusIndex(int position) {
  if (m_rows <= 0) return;
  const int p = clamped(position);
  setIndex(p);
  // Called even when the position was already current, unlike the signals of setIndex().
  if (m_callbacks.indexFocused) m_callbacks.indexFocused(p);
  emit scrollRequested(p, false);
  QPointer<StreamPanelViewModel> self(this);
  m_afterFrame([self] {
    if (self) self->m_listFocusNode.requestFocus();
  });
}

bool StreamPanelViewModel::key(int qtKey, bool press, bool repeat) {
  if (m_rows <= 0) return false;
  const int c = clamped(m_index);
  const bool ok = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Select ||
                  qtKey == Qt::Key_Space;
  // A held OK activates once: its repeats fall through and come back as not handled.
  if (ok && press && !repeat) {
    if (m_callbacks.activate) m_callbacks.activate(c);
    return true;
  }
  if (!press) return false;
  const std::int64_t now = m_clock.nowMs();
  if (!repeat) m_steps.pressed(qtKey, now);
  if (qtKey == Qt::Key_Left) return m_callbacks.left ? m_callbacks.left(c, m_rows) : false;
  // Handled without a move, so Up on the first row goes no further.
  if (qtKey == Qt::Key_Up && c == 0) return true;
  if (qtKey != Qt::Key_Up && qtKey != Qt::Key_Down) return false;
  const int step = m_steps.step(qtKey, repeat, m_holdAcceleration, now);
  // With 6 rows, a step of 5 down from 3 gives 8, clamped to 5. At the end of the list the key
  // still counts as handled, but no callback runs.
  const int next = clamped(qtKey == Qt::Key_Down ? c + step : c - step);
  if (next == c) return true;
  setIndex(next);
  if (m_callbacks.indexFocused) m_callbacks.indexFocused(next);
  if (m_callbacks.moved) m_callbacks.moved(next);
  QPointer<StreamPanelViewModel> self(this);
  m_afterFrame([self] {
    // Reads m_index when the frame is done, so several quick moves aim at the latest row. With
    // fast scroll on, the list jumps instead of animating.
    if (self) emit self->scrollRequested(self->m_index, !self->m_holdAcceleration);
  });
  return true;
}

// Scrolls just far enough to show the whole row. Row 10 spans 780 to 858; at offset 0 with a
// viewport of 600 the target is 258, if maxExtent allows it. Differences under half a unit count
// as already there.
double StreamPanelViewModel::scrollTarget(int position, int rowCount, double offset,
                                          double viewport, double maxExtent) {
  if (rowCount <= 0) return -1;
  const int c = std::clamp(position, 0, rowCount - 1);
  const double top = c * kRowExtent;
  const double bottom = top + kRowExtent;
  double target;
  if (top < offset) {
    target = top;
  } else if (bottom > offset + viewport) {
    target = bottom - viewport;
  } else {
    return -1;
  }
  target = std::clamp(target, 0.0, std::max(0.0, maxExtent));
  return std::abs(target - offset) < 0.5 ? -1 : target;
}

}  // namespace tarvio::live
