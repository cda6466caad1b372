/*
 * Ties an item's focus to its ring, sound, scrolling and press signal. A changed setting emits
 * settingsChanged(), which the constructor wires to refreshLook(), so the setters never touch the
 * ring themselves. Focus gains and losses arrive in itemChange(), which plays the sound, stores
 * the state, updates the ring, emits focusChange() and scrolls last. The ring is a child item
 * holding its look at full strength; an animation of its amount shows and hides it.
 */
#include "ui/controls/tv_focusable.h"

#include <algorithm>

#include <QQmlEngine>
#include <QQuickWindow>

#include "ui/controls/tv_focus_ring_item.h"
#include "ui/focus/tv_focus_traversal.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/sound/ui_focus_sound.h"
#include "ui/sound/window_focus_sound.h"
#include "ui/theme/app_palette_scope.h"
#include "ui/theme/app_theme.h"
#include "ui/ui_preferences.h"

namespace tarvio::ui {
namespace {

constexpr QRgb kCosmicAmber = 0xFFF5A623;
// Where a wrapper scrolled into view sits in its viewport.
constexpr double kViewportAnchor = 0.35;

// Matches by class name because the flickable's C++ class is not in Qt's public headers; views
// derived from it, such as ListView, match too.
QQuickItem* nearestFlickable(QQuickItem* item) {
  for (QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (at->inherits("QQuickFlickable")) return at;
  }
  return nullptr;
}

}  // namespace

TvFocusable::TvFocusable(QQuickItem* parent)
    : QQuickItem(parent), m_ring(new TvFocusRingItem(this)) {
  setActiveFocusOnTab(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  m_ringAnimation.setTargetObject(m_ring);
  // Must stay the name of the ring's Q_PROPERTY, as the animation finds the setter by it.
  m_ringAnimation.setPropertyName("amount");
  m_ringAnimation.setDuration(kRingAnimationMs);
  m_ringAnimation.setEasingCurve(QEasingCurve::OutCubic);
  connect(UiPreferences::instance(), &UiPreferences::focusHighlightChanged, this,
          &TvFocusable::refreshLook);
  connect(this, &TvFocusable::settingsChanged, this, &TvFocusable::refreshLook);
  placeRing();
}

TvFocusable::~TvFocusable() = default;

void TvFocusable::setAutofocus(bool autofocus) {
  if (autofocus == m_autofocus) return;
  m_autofocus = autofocus;
  emit settingsChanged();
  // Before completion this is left to componentComplete(), when all the initial properties are
  // set.
  if (isComponentComplete()) takeAutofocus();
}

void TvFocusable::setFocusedOverride(const QVariant& value) {
  // Undefined and null both become the invalid variant, meaning "follow the focus"; anything else
  // becomes a bool, so 1 after true counts as no change.
  const QVariant normalised =
      value.isValid() && !value.isNull() ? QVariant(value.toBool()) : QVariant();
  if (normalised == m_focusedOverride) return;
  m_focusedOverride = normalised;
  emit settingsChanged();
}

void TvFocusable::setSkipTraversal(bool skip) {
  if (skip == m_skipTraversal) return;
  m_skipTraversal = skip;
  qobject_cast<TvFocusTraversal*>(qmlAttachedPropertiesObject<TvFocusTraversal>(this, true))
      ->setSkipTraversal(skip);
  emit settingsChanged();
}

void TvFocusable::setFocusColor(const QColor& colour) {
  if (colour == m_focusColor) return;
  m_focusColor = colour;
  emit settingsChanged();
}

void TvFocusable::setSubtleRing(bool subtle) {
  if (subtle == m_subtleRing) return;
  m_subtleRing = subtle;
  emit settingsChanged();
}

void TvFocusable::setSubtleRadius(qreal radius) {
  if (radius == m_subtleRadius) return;
  m_subtleRadius = radius;
  emit settingsChanged();
}

bool TvFocusable::ringShown() const {
  return m_focusedOverride.isValid() ? m_focusedOverride.toBool() : m_focused;
}

// The look as it is now, with zero border and shadow while not shown; the ring item gets the full
// look from refreshLook() instead.
TvFocusLook TvFocusable::look() const {
  return TvFocusLook::of(ringShown(), m_subtleRing, m_subtleRadius,
                         UiPreferences::instance()->focusHighlight());
}

QColor TvFocusable::ringColor() const {
  if (m_focusColor.isValid()) return m_focusColor;
  // The palette lookups take a non-const item.
  auto* self = const_cast<TvFocusable*>(this);
  if (AppPaletteScope::isCosmicAround(self)) return QColor::fromRgba(kCosmicAmber);
  const ThemePalette* palette = AppPaletteScope::findPaletteAround(self);
  return palette != nullptr ? palette->primaryRed : AppTheme::primaryRed();
}

void TvFocusable::refreshLook() {
  const bool shown = ringShown();
  // While it fades out the ring keeps the look it had when shown.
  const TvFocusLook full = TvFocusLook::of(true, m_subtleRing, m_subtleRadius,
                                           UiPreferences::instance()->focusHighlight());
  m_ring->setLook(full, ringColor());
  const qreal target = shown ? 1.0 : 0.0;
  // The amount alone is not enough: if focus comes and goes at once, the amount is still 0 and
  // equals the target, but the running animation is heading for 1 and must be turned round.
  if (m_ring->amount() != target || m_ringAnimation.state() == QAbstractAnimation::Running) {
    m_ringAnimation.stop();
    // Starts from the current amount, so a reversal halfway through a fade does not jump.
    m_ringAnimation.setStartValue(m_ring->amount());
    m_ringAnimation.setEndValue(target);
    m_ringAnimation.start();
  }
  emit lookChanged();
}

// The ring reaches past the wrapper on each side: with a margin of 40, a 200 by 100 wrapper gets a
// 280 by 180 ring item at (-40, -40).
void TvFocusable::placeRing() {
  constexpr double m = TvFocusRingItem::kMargin;
  m_ring->setPosition(QPointF(-m, -m));
  m_ring->setSize(QSizeF(width() + 2 * m, height() + 2 * m));
}

void TvFocusable::componentComplete() {
  QQuickItem::componentComplete();
  refreshLook();
  takeAutofocus();
}

// Takes the focus at most once in the wrapper's life. An early return leaves the attempt unspent,
// so itemChange() can try again when the item enters a window or becomes visible.
void TvFocusable::takeAutofocus() {
  if (!m_autofocus || m_autofocusDone || !isEnabled()) return;
  if (window() == nullptr || !isVisible()) return;  // tried again once shown
  // Set before the call, because focus handlers run inside it and may lead back here.
  m_autofocusDone = true;
  forceActiveFocus(Qt::OtherFocusReason);
}

void TvFocusable::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange || change == ItemVisibleHasChanged) {
    if (isComponentComplete()) takeAutofocus();
  }
  // A new parent can mean another palette around the item, and so another ring colour.
  if (change == ItemParentHasChanged && isComponentComplete()) refreshLook();
  if (change != ItemActiveFocusHasChanged) return;
  const bool focused = value.boolValue;
  if (focused == m_focused) return;
  // Sound is for a gain of focus only, and the spatial sound wins when both kinds are on.
  const auto sound =
      focused && (m_playSpatialSound || m_playNavSound) ? WindowFocusSound::of(window()) : nullptr;
  if (sound) {
    // Every layout of this system is TV-class.
    constexpr bool kTvLayout = true;
    if (m_playSpatialSound) {
      sound->playSpatialFocus(m_allowSoundDuringPreview, kTvLayout);
    } else {
      sound->playNavFocus(kTvLayout, m_allowSoundDuringPreview);
    }
  }
  // Stored before refreshLook() and the signal, since ringShown() and any handler read it.
  m_focused = focused;
  refreshLook();
  emit focusChange(focused);
  if (focused && m_ensureVisibleOnFocus) scrollIntoView();
}

void TvFocusable::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  placeRing();
}

// An ignored key goes on to the parent item, so a wrapper without a pressed() handler does not
// block an ancestor that wants the key.
void TvFocusable::keyPressEvent(QKeyEvent* event) {
  const bool handlesPresses = isSignalConnected(QMetaMethod::fromSignal(&TvFocusable::pressed));
  if (!isEnabled() || !handlesPresses || !isActivationKeyDown(*event)) {
    event->ignore();
    return;
  }
  event->accept();
  emit pressed();
}

// Accepting the press makes this item the mouse grabber, which is what brings the release here.
void TvFocusable::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TvFocusable::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the item cancels the tap.
  if (isEnabled() && contains(event->position())) emit pressed();
  event->accept();
}

// Puts the wrapper's leading edge 35% into the viewport, as far as the content allows. With a
// viewport of 1000 and content of 3000, a position of 1200 scrolls to 850, 200 gives -150 and is
// held at 0, and 2900 gives 2550 and is held at 2000.
void TvFocusable::scrollIntoView() {
  QQuickItem* flickable = nearestFlickable(this);
  if (flickable == nullptr) return;
  auto* content = flickable->property("contentItem").value<QQuickItem*>();
  if (content == nullptr) return;
  // Measured in the content item, so the result does not depend on how far the view is scrolled
  // now.
  const QPointF at = mapToItem(content, QPointF(0, 0));
  // Content taller than the viewport scrolls vertically; otherwise the horizontal axis is used.
  const bool vertical = flickable->property("contentHeight").toReal() > flickable->height();
  const char* property = vertical ? "contentY" : "contentX";
  const double viewport = vertical ? flickable->height() : flickable->width();
  const double extent = vertical ? flickable->property("contentHeight").toReal()
                                 : flickable->property("contentWidth").toReal();
  const double position = vertical ? at.y() : at.x();
  // The inner max keeps the upper bound from falling below 0 when the content is shorter than the
  // viewport, which std::clamp requires.
  const double target =
      std::clamp(position - kViewportAnchor * viewport, 0.0, std::max(0.0, extent - viewport));
  // Stopped on both paths, or an earlier run would go on writing over the new position.
  if (m_scrollAnimation) m_scrollAnimation->stop();
  if (UiPreferences::instance()->fastScrollEnabled()) {
    flickable->setProperty(property, target);
    return;
  }
  auto* animation = new QPropertyAnimation(flickable, property, this);
  animation->setDuration(kRingAnimationMs);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  // With no start value set, the animation begins at the property's current value.
  animation->setEndValue(target);
  // The animation deletes itself once stopped, so it is held by a QPointer that then becomes null.
  m_scrollAnimation = animation;
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tarvio::ui
