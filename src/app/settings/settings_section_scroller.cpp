/*
 * Scrolls the settings Flickable to a section's block and keeps the focused row in view. A request
 * enters through navigate() or scrollToSection() and runs jump(), which measures the block, lets
 * SettingsSections::plan() decide, and then either moves through moveTo() or books another attempt
 * in scheduleRetry(). One frame after a move, settle() measures again and corrects the target if
 * the layout has shifted. revealFocusItem() writes the same contentY, so it stands back while
 * m_animation is set.
 */
#include "settings/settings_section_scroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQuickWindow>
#include <QTimer>

#include "settings/settings_sections.h"
#include "ui/controls/tv_next_frame.h"

namespace tarvio::settings {

namespace {

// Read by property name, so no C++ Flickable type is needed; an item without the property gives
// null, which callers take as nothing to scroll.
QQuickItem* contentOf(QQuickItem* flickable) {
  return flickable ? flickable->property("contentItem").value<QQuickItem*>() : nullptr;
}

// Depth first over the visual children, the item itself included: if two items share an
// objectName, the first one reached wins.
QQuickItem* findNamed(QQuickItem* item, const QString& name) {
  if (item == nullptr) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// An item counts as inside itself; a null item is inside nothing.
bool inside(const QQuickItem* item, const QQuickItem* ancestor) {
  for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    if (at == ancestor) return true;
  }
  return false;
}

}  // namespace

SettingsSectionScroller::SettingsSectionScroller(QObject* parent) : QObject(parent) {}

SettingsSectionScroller::~SettingsSectionScroller() {
  if (m_animation) m_animation->stop();
  disconnect(m_focusWatch);
}

void SettingsSectionScroller::setFlickable(QQuickItem* flickable) {
  if (m_flickable == flickable) return;
  m_flickable = flickable;
  disconnect(m_focusWatch);
  if (m_flickable) {
    auto watchWindow = [this](QQuickWindow* window) {
      disconnect(m_focusWatch);
      m_window = window;
      if (window) {
        m_focusWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                               &SettingsSectionScroller::revealFocusItem);
      }
    };
    // windowChanged tells only of later changes, so the window the Flickable already has is taken
    // here.
    watchWindow(m_flickable->window());
    connect(m_flickable, &QQuickItem::windowChanged, this, watchWindow);
  }
  emit flickableChanged();
}

void SettingsSectionScroller::afterNextFrame(std::function<void()> step) {
  // Without a Flickable the step is dropped, not kept, so a chain of retries ends here too.
  if (!m_flickable) return;
  ui::TvNextFrame::afterShown(m_flickable, this, std::move(step));
}

QQuickItem* SettingsSectionScroller::anchorOf(const QString& section) const {
  const auto name = SettingsSections::anchorName(section, m_narrow);
  return name ? findNamed(contentOf(m_flickable), *name) : nullptr;
}

ui::TvFocusNode* SettingsSectionScroller::nodeLabelled(const QString& label) const {
  for (ui::TvFocusNode* node : m_nodes) {
    if (node && node->property("label").toString() == label) return node;
  }
  return nullptr;
}

void SettingsSectionScroller::jump(const QString& section, bool focus, int attempt) {
  if (!SettingsSections::anchorName(section, m_narrow)) return;
  QQuickItem* content = contentOf(m_flickable);
  QQuickItem* anchor = anchorOf(section);
  SettingsSections::Layout layout;
  // If a condition fails, layout keeps its defaults; anchorPlaced is then false and plan() answers
  // Retry.
  if (anchor && content && anchor->isVisible() && m_flickable->window() &&
      m_flickable->height() > 0) {
    layout.anchorPlaced = true;
    // Measured in the content item, which itself moves when the list scrolls, so the result does
    // not depend on contentY.
    layout.anchorTop = anchor->mapToItem(content, QPointF(0, 0)).y();
    layout.anchorHeight = anchor->height();
    layout.viewport = m_flickable->height();
    layout.maxExtent = m_flickable->property("contentHeight").toReal() - m_flickable->height();
    layout.position = m_flickable->property("contentY").toReal();
  }
  const auto step = SettingsSections::plan(section, attempt, layout);
  if (step.move == SettingsSections::Move::Retry) {
    scheduleRetry(section, attempt, focus);
    return;
  }
  moveTo(step.offset,
         step.move == SettingsSections::Move::Animate ? SettingsSections::kAnimationMs : 0);
  // Both are set before served() goes out, because bindings read them on that signal. An attempt
  // that ends in a retry leaves the previous values.
  m_servedAttempt = attempt;
  m_servedSection = section;
  emit served();
  afterNextFrame([this, section] { settle(section); });
  if (focus) {
    if (const auto target = SettingsSections::focusTarget(section)) {
      const QString label = *target;
      afterNextFrame([this, label] {
        if (ui::TvFocusNode* node = nodeLabelled(label)) node->requestFocus();
      });
    }
  }
}

// Corrects a move whose target went stale while blocks above were still growing. If the list was
// sent to 970 and the block has since slid down by 60, the offset is now 1030; 60 is more than
// kJumpDistance, so a second move starts.
void SettingsSectionScroller::settle(const QString& section) {
  QQuickItem* content = contentOf(m_flickable);
  QQuickItem* anchor = anchorOf(section);
  // A non-null content also proves that m_flickable is still alive for the reads below.
  if (!anchor || !content) return;
  SettingsSections::Layout layout;
  layout.anchorTop = anchor->mapToItem(content, QPointF(0, 0)).y();
  layout.anchorHeight = anchor->height();
  layout.viewport = m_flickable->height();
  layout.maxExtent = m_flickable->property("contentHeight").toReal() - m_flickable->height();
  const double offset = SettingsSections::alignedOffset(layout);
  // The first move's animation runs on; only a moved target needs a second one.
  const double target =
      m_animation ? m_animation->endValue().toReal() : m_flickable->property("contentY").toReal();
  if (std::abs(offset - target) > SettingsSections::kJumpDistance) {
    moveTo(offset, SettingsSections::kSettleMs);
  }
}

void SettingsSectionScroller::scheduleRetry(const QString& section, int attempt, bool focus) {
  const int delay = SettingsSections::retryDelayMs(attempt);
  if (delay == SettingsSections::kStop) return;
  // Carries the section name, not the item: jump() looks the block up anew, so one built or
  // replaced in the meantime is found.
  auto again = [this, section, attempt, focus] { jump(section, focus, attempt + 1); };
  if (delay == SettingsSections::kNextFrame) {
    afterNextFrame(std::move(again));
  } else {
    QTimer::singleShot(delay, this, std::move(again));
  }
}

void SettingsSectionScroller::navigate(const QString& section, bool alreadyInLocation) {
  jump(section, false, 0);
  // Starts a second chain at attempt 0, independent of any retries the first jump booked.
  if (alreadyInLocation) afterNextFrame([this, section] { jump(section, false, 0); });
}

void SettingsSectionScroller::scrollToSection(const QString& section) {
  if (section.isEmpty()) return;
  afterNextFrame([this, section] { jump(section, true, 0); });
}

void SettingsSectionScroller::moveTo(double offset, int durationMs) {
  if (!m_flickable) return;
  // Whole pixels: text and marks drawn at a fraction of one blur.
  offset = std::round(offset);
  // Two running animations would both write contentY, so the old one stops before either kind of
  // move.
  if (m_animation) m_animation->stop();
  if (durationMs <= 0) {
    m_flickable->setProperty("contentY", offset);
    return;
  }
  auto* animation = new QPropertyAnimation(m_flickable, "contentY", this);
  animation->setDuration(durationMs);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  // No start value is set: the animation begins at the contentY of the moment it starts, so a move
  // that interrupts another goes on from where the list stands.
  animation->setEndValue(offset);
  m_animation = animation;
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// A row the keys moved to below or above the viewport comes into it, no further than needed.
void SettingsSectionScroller::revealFocusItem() {
  QQuickItem* content = contentOf(m_flickable);
  QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
  // During an animation a contentY written here would be overwritten by its next step, so the row
  // is left alone.
  if (!focused || !content || !inside(focused, content) || m_animation) return;
  constexpr double kMargin = 24;
  const double top = focused->mapToItem(content, QPointF(0, 0)).y();
  const double bottom = top + focused->height();
  const double position = m_flickable->property("contentY").toReal();
  const double viewport = m_flickable->height();
  const double highest = std::max(0.0, m_flickable->property("contentHeight").toReal() - viewport);
  double target = position;
  // With position 300 and viewport 800, a row from 1080 to 1140 needs 1164, past 1100, so the
  // target is 364. The top is tested first, so a row overshooting both edges shows its beginning.
  if (top - kMargin < position) {
    target = top - kMargin;
  } else if (bottom + kMargin > position + viewport) {
    target = bottom + kMargin - viewport;
  }
  target = std::clamp(target, 0.0, highest);
  if (target != position) m_flickable->setProperty("contentY", target);
}

}  // namespace tarvio::settings
