/*
 * Finds the item an arrow key leads to and gives it focus. The search starts at the focusable
 * control around the focused item, gathers candidates from the nearest group's subtree, and lets
 * DirectionalFocusPicker choose among their scene rectangles. Without a pick it widens to the next
 * group, ending at the root or at a modal group. The attached flags are read afresh on each
 * search, so nothing is cached between keys.
 */
#include "ui/focus/tv_focus_traversal.h"

#include <vector>

#include <QQmlEngine>

#include "ui/focus/directional_focus_picker.h"

namespace tarvio::ui {
namespace {

// Passes false so that asking about an item does not create an attached object on it; null means
// that no flag was ever set there.
const TvFocusTraversal* flagsOf(QQuickItem* item) {
  return qobject_cast<TvFocusTraversal*>(
      qmlAttachedPropertiesObject<TvFocusTraversal>(item, false));
}

bool isGroup(QQuickItem* item) {
  const TvFocusTraversal* flags = flagsOf(item);
  return flags != nullptr && (flags->group() || flags->modal());
}

bool isModal(QQuickItem* item) {
  const TvFocusTraversal* flags = flagsOf(item);
  return flags != nullptr && flags->modal();
}

// The item's own focusable ancestor-or-self: a focused inner part stands for its control.
QQuickItem* candidateAround(QQuickItem* item, QQuickItem* root) {
  for (QQuickItem* at = item; at != nullptr && at != root; at = at->parentItem()) {
    if (at->activeFocusOnTab()) return at;
  }
  return nullptr;
}

// Walks parents before children. A hidden, disabled or excluded item ends the walk for its whole
// subtree, while `skip` and skipTraversal drop only the item itself and its children are still
// visited. Nested groups are walked too, so an outer group offers the items of its inner ones.
void collect(QQuickItem* item, QQuickItem* skip, std::vector<QQuickItem*>& out) {
  if (!item->isVisible() || !item->isEnabled()) return;
  const TvFocusTraversal* flags = flagsOf(item);
  if (flags != nullptr && flags->excluded()) return;
  if (item != skip && item->activeFocusOnTab() && (flags == nullptr || !flags->skipTraversal())) {
    out.push_back(item);
  }
  for (QQuickItem* child : item->childItems()) collect(child, skip, out);
}

// Candidates can have different parents, so their rectangles compare only in scene coordinates.
QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); }

}  // namespace

TvFocusTraversal* TvFocusTraversal::qmlAttachedProperties(QObject* object) {
  return new TvFocusTraversal(object);
}

// Like the other setters, it signals only a real change; the four properties share one signal.
void TvFocusTraversal::setGroup(bool group) {
  if (group == m_group) return;
  m_group = group;
  emit changed();
}

void TvFocusTraversal::setModal(bool modal) {
  if (modal == m_modal) return;
  m_modal = modal;
  emit changed();
}

void TvFocusTraversal::setSkipTraversal(bool skip) {
  if (skip == m_skipTraversal) return;
  m_skipTraversal = skip;
  emit changed();
}

void TvFocusTraversal::setExcluded(bool excluded) {
  if (excluded == m_excluded) return;
  m_excluded = excluded;
  emit changed();
}

QQuickItem* TvFocusTraversal::target(QQuickItem* root, QQuickItem* focused, TvKey key,
                                     bool rightToLeft, bool* kept) {
  if (kept != nullptr) *kept = false;
  if (root == nullptr) return nullptr;
  QQuickItem* from = focused != nullptr ? candidateAround(focused, root) : nullptr;
  const std::optional<QRectF> fromRect =
      from != nullptr ? std::optional<QRectF>(sceneRect(from)) : std::nullopt;

  // From the nearest group outwards, until one has a target or a modal group keeps the key.
  QQuickItem* group = from != nullptr ? from->parentItem() : root;
  while (group != nullptr) {
    while (group != root && !isGroup(group)) group = group->parentItem();
    std::vector<QQuickItem*> candidates;
    // `from` is left out, or the control could be picked as its own neighbour.
    collect(group, from, candidates);
    std::vector<QRectF> rects;
    rects.reserve(candidates.size());
    for (QQuickItem* candidate : candidates) rects.push_back(sceneRect(candidate));
    if (const auto picked = DirectionalFocusPicker::pick(fromRect, key, rects, rightToLeft)) {
      // The pick is an index into `rects`, which must stay in step with `candidates`.
      return candidates[static_cast<std::size_t>(*picked)];
    }
    // Tested before the root check, so a modal root keeps the key as well.
    if (isModal(group)) {
      if (kept != nullptr) *kept = true;
      return nullptr;
    }
    if (group == root) break;
    group = group->parentItem();
  }
  return nullptr;
}

TvFocusTraversal::Outcome TvFocusTraversal::moveFocus(QQuickItem* root, QQuickItem* focused,
                                                      TvKey key, bool rightToLeft) {
  bool kept = false;
  QQuickItem* next = target(root, focused, key, rightToLeft, &kept);
  if (next == nullptr) return kept ? Outcome::kept : Outcome::passed;
  // Also gives focus to the focus scopes around the item; setFocus() alone would act only inside
  // its own scope.
  next->forceActiveFocus(Qt::OtherFocusReason);
  return Outcome::moved;
}

}  // namespace tarvio::ui
