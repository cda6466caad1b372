/*
 * Holds the inputs shared by the focus views and turns them into a ring rectangle and scroll
 * jumps, with the geometry left to ringFor() and scrollTarget() in the derived class. Setters emit
 * inputsChanged(), which refreshes the ring. The offset travels both ways: jumpTo() asks the view
 * to move, and scrolled() takes in the view's own movement.
 */
#include "vod/tv_vod_focus_view_state.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/tv_next_frame.h"

namespace tarvio::vod {

TvVodFocusViewState::TvVodFocusViewState(QObject* parent) : QObject(parent) {
  // Every input moves the ring; a changed index, count or geometry brings the cell into view.
  connect(this, &TvVodFocusViewState::inputsChanged, this, [this] { syncRing(); });
}

void TvVodFocusViewState::setFocusedIndex(int index) {
  if (index == m_focusedIndex) return;
  m_focusedIndex = index;
  // The ring is first placed for the old offset; if a scroll follows, jumpTo() places it again.
  emit inputsChanged();
  scrollToFocused();
}

void TvVodFocusViewState::setItemCount(int count) {
  if (count == m_itemCount) return;
  m_itemCount = count;
  emit inputsChanged();
  scrollToFocused();
}

void TvVodFocusViewState::setTvLayout(bool tv) {
  if (tv == m_tvLayout) return;
  m_tvLayout = tv;
  emit inputsChanged();
}

void TvVodFocusViewState::setBoxWidth(double width) {
  if (width == m_boxWidth) return;
  m_boxWidth = width;
  emit inputsChanged();
}

void TvVodFocusViewState::setViewportHeight(double height) {
  if (height == m_viewportHeight) return;
  m_viewportHeight = height;
  emit inputsChanged();
}

void TvVodFocusViewState::setContentExtent(double extent) {
  if (extent == m_contentExtent) return;
  m_contentExtent = extent;
  emit inputsChanged();
}

void TvVodFocusViewState::setBox(QQuickItem* box) {
  if (box == m_box) return;
  m_box = box;
  m_attached = box != nullptr;
  emit inputsChanged();
}

void TvVodFocusViewState::setFocusNode(ui::TvFocusNode* node) {
  if (node == m_focusNode) return;
  // Drops the old node's connections to this object, so its signals no longer arrive after the
  // swap.
  if (m_focusNode) disconnect(m_focusNode, nullptr, this, nullptr);
  m_focusNode = node;
  emit inputsChanged();
}

void TvVodFocusViewState::setAttachedForTesting(bool attached) {
  m_attached = attached;
  emit inputsChanged();
}

double TvVodFocusViewState::maxExtent() const {
  return std::max(0.0, m_contentExtent - m_viewportHeight);
}

std::optional<double> TvVodFocusViewState::settle(double target) const {
  target = std::clamp(target, 0.0, maxExtent());
  // Targets within half a unit of the current offset are dropped: at 300, a target of 300.4 gives
  // none.
  if (std::abs(target - m_offset) <= 0.5) return std::nullopt;
  return target;
}

void TvVodFocusViewState::syncRing() {
  const std::optional<QRectF> next = m_boxWidth > 0 ? ringFor() : std::nullopt;
  if (next == m_ring) return;
  m_ring = next;
  emit ringChanged();
}

void TvVodFocusViewState::scrollToFocused() {
  if (const auto target = scrollTarget()) jumpTo(*target);
}

void TvVodFocusViewState::jumpTo(double offset) {
  if (!m_attached) return;
  offset = std::clamp(offset, 0.0, maxExtent());
  // The view answers with scrolled() while the signal runs: the offset is ours already.
  m_offset = offset;
  emit jumpRequested(offset);
  emit offsetChanged();
  syncRing();
}

void TvVodFocusViewState::scrolled(double offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  emit offsetChanged();
  syncRing();
}

void TvVodFocusViewState::viewerScrolled() {
  if (m_focusNode && !m_focusNode->hasFocus()) m_focusNode->requestFocus();
}

void TvVodFocusViewState::afterFrame(std::function<void()> step) {
  if (m_afterFrame) {
    // A set m_afterFrame takes the place of the real frame wait; with neither it nor a box, the
    // step is dropped.
    m_afterFrame(std::move(step));
  } else if (m_box) {
    ui::TvNextFrame::after(m_box.data(), this, std::move(step));
  }
}

void TvVodFocusViewState::revealFocusedCell() {
  if (m_focusNode && !m_focusNode->hasFocus()) m_focusNode->requestFocus();
  scrollToFocused();
  // The step may run after this object is gone, so it holds a guarded pointer.
  const QPointer<TvVodFocusViewState> self(this);
  afterFrame([self] {
    if (!self) return;
    // Repeated after the frame, when new sizes may have changed the target or the focus may have
    // moved. The ring is synced even if no jump was needed.
    self->scrollToFocused();
    self->syncRing();
    if (self->m_focusNode && !self->m_focusNode->hasFocus()) self->m_focusNode->requestFocus();
  });
}

}  // namespace tarvio::vod
