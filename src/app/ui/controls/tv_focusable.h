#pragma once

#include <QColor>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "ui/controls/tv_focus_look.h"

namespace tarvio::ui {

class TvFocusRingItem;

// The focus wrapper of everything a remote lands on: takes focus (directional traversal finds
// it), draws the ring whose strength follows UiPreferences.focusHighlight, turns a key-down of an
// activation key or a tap into pressed(), and optionally scrolls itself into view. A caller's
// `Keys.onPressed` runs first; a key it accepts never presses. Without a pressed() handler the
// wrapper takes focus and shows the ring but leaves every key alone.
class TvFocusable : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY settingsChanged)
  Q_PROPERTY(bool ensureVisibleOnFocus MEMBER m_ensureVisibleOnFocus NOTIFY settingsChanged)
  // Unset (undefined): the ring follows the focus; true or false: drawn as if focused or not.
  Q_PROPERTY(
      QVariant focusedOverride READ focusedOverride WRITE setFocusedOverride NOTIFY settingsChanged)
  // The poster-frame look of another platform; no effect here.
  Q_PROPERTY(bool posterFrame MEMBER m_posterFrame NOTIFY settingsChanged)
  Q_PROPERTY(bool skipTraversal READ skipTraversal WRITE setSkipTraversal NOTIFY settingsChanged)
  Q_PROPERTY(bool playNavSound MEMBER m_playNavSound NOTIFY settingsChanged)
  Q_PROPERTY(bool playSpatialSound MEMBER m_playSpatialSound NOTIFY settingsChanged)
  Q_PROPERTY(bool allowSoundDuringPreview MEMBER m_allowSoundDuringPreview NOTIFY settingsChanged)
  // Unset: amber under the cosmic shell, else the theme's primary colour.
  Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor NOTIFY settingsChanged)
  Q_PROPERTY(bool subtleRing READ subtleRing WRITE setSubtleRing NOTIFY settingsChanged)
  Q_PROPERTY(qreal subtleRadius READ subtleRadius WRITE setSubtleRadius NOTIFY settingsChanged)

  Q_PROPERTY(bool focused READ isFocused NOTIFY lookChanged)
  Q_PROPERTY(bool ringShown READ ringShown NOTIFY lookChanged)
  Q_PROPERTY(qreal borderWidth READ borderWidth NOTIFY lookChanged)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY lookChanged)
  Q_PROPERTY(qreal shadowAlpha READ shadowAlpha NOTIFY lookChanged)
  Q_PROPERTY(qreal shadowBlur READ shadowBlur NOTIFY lookChanged)
  Q_PROPERTY(qreal shadowSpread READ shadowSpread NOTIFY lookChanged)
  Q_PROPERTY(QColor ringColor READ ringColor NOTIFY lookChanged)

 public:
  static constexpr int kRingAnimationMs = 180;

  explicit TvFocusable(QQuickItem* parent = nullptr);
  ~TvFocusable() override;

  bool autofocus() const { return m_autofocus; }
  void setAutofocus(bool autofocus);
  QVariant focusedOverride() const { return m_focusedOverride; }
  void setFocusedOverride(const QVariant& value);
  bool skipTraversal() const { return m_skipTraversal; }
  void setSkipTraversal(bool skip);
  QColor focusColor() const { return m_focusColor; }
  void setFocusColor(const QColor& colour);
  bool subtleRing() const { return m_subtleRing; }
  void setSubtleRing(bool subtle);
  qreal subtleRadius() const { return m_subtleRadius; }
  void setSubtleRadius(qreal radius);

  bool isFocused() const { return m_focused; }
  bool ringShown() const;
  TvFocusLook look() const;
  qreal borderWidth() const { return look().borderWidth; }
  qreal cornerRadius() const { return look().cornerRadius; }
  qreal shadowAlpha() const { return look().shadowAlpha; }
  qreal shadowBlur() const { return look().shadowBlur; }
  qreal shadowSpread() const { return look().shadowSpread; }
  QColor ringColor() const;

 signals:
  void settingsChanged();
  void lookChanged();
  // An activation key-down or a tap, while enabled.
  void pressed();
  // Every gain and loss of focus, after the wrapper updated itself.
  void focusChange(bool focused);

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refreshLook();
  void placeRing();
  void scrollIntoView();
  void takeAutofocus();

  bool m_autofocus = false;
  bool m_ensureVisibleOnFocus = false;
  QVariant m_focusedOverride;
  bool m_posterFrame = false;
  bool m_skipTraversal = false;
  bool m_playNavSound = false;
  bool m_playSpatialSound = false;
  bool m_allowSoundDuringPreview = false;
  QColor m_focusColor;
  bool m_subtleRing = false;
  qreal m_subtleRadius = 20;

  bool m_focused = false;
  bool m_autofocusDone = false;
  TvFocusRingItem* m_ring;
  QPropertyAnimation m_ringAnimation;
  QPointer<QPropertyAnimation> m_scrollAnimation;
};

}  // namespace tarvio::ui
