/*
 * Answers QML's questions about the active theme by reading AppTheme at each call. QmlAppTheme
 * keeps no theme state of its own: a build reaches the listener set in its constructor,
 * themeChanged is emitted, and bindings on the notifying properties read the getters again.
 */
#include "ui/theme/qml_app_theme.h"

#include <algorithm>

#include <QJSEngine>

#include "data/options/app_theme_id.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_palette.h"

namespace tarvio::ui {
namespace {

// Derives the whole theme data anew for one field, so a getter can't return a value left from an
// earlier theme.
AppThemeData activeData() { return AppThemeData::from(AppTheme::palette()); }

}  // namespace

QmlAppTheme::QmlAppTheme() {
  // Capturing this is sound because the one instance is the static in instance(). Until that is
  // first called, no listener is set here.
  AppTheme::setBuildListener([this] { emit themeChanged(); });
}

QmlAppTheme* QmlAppTheme::instance() {
  static QmlAppTheme theme;
  return &theme;
}

QmlAppTheme* QmlAppTheme::create(QQmlEngine*, QJSEngine*) {
  QmlAppTheme* theme = instance();
  // The object has static storage, so the engine must not delete it as it would one it owns.
  QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
  return theme;
}

QString QmlAppTheme::themeId() const {
  return QString::fromLatin1(data::toStored(AppTheme::activeId()));
}

QmlThemePalette* QmlAppTheme::palette() const { return QmlThemePalette::of(AppTheme::activeId()); }
QColor QmlAppTheme::hoverColor() const { return activeData().hoverColor; }
QColor QmlAppTheme::splashColor() const { return activeData().splashColor; }
QColor QmlAppTheme::indicatorColor() const { return activeData().railIndicator; }
QColor QmlAppTheme::sliderOverlay() const { return activeData().sliderOverlay; }
// Declared CONSTANT, like the radii, widths and paddings below: bindings don't follow a later
// change, so these must stay equal across themes.
qreal QmlAppTheme::cardRadius() const { return activeData().cardRadius; }
qreal QmlAppTheme::cardOutlineWidth() const { return activeData().cardOutlineWidth; }
qreal QmlAppTheme::inputRadius() const { return activeData().inputRadius; }
qreal QmlAppTheme::buttonRadius() const { return activeData().buttonRadius; }
int QmlAppTheme::inputPaddingHorizontal() const { return activeData().inputPaddingHorizontal; }
int QmlAppTheme::inputPaddingVertical() const { return activeData().inputPaddingVertical; }
int QmlAppTheme::buttonPaddingHorizontal() const {
  return activeData().filledButtonPaddingHorizontal;
}
int QmlAppTheme::buttonPaddingVertical() const { return activeData().filledButtonPaddingVertical; }

QColor QmlAppTheme::withAlpha(const QColor& colour, qreal alpha) {
  // The alpha replaces the colour's own and doesn't multiply it: 0x44F5A623 at 0.5 comes out half
  // opaque.
  return QColor::fromRgbF(colour.redF(), colour.greenF(), colour.blueF(),
                          static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QColor QmlAppTheme::windowBackground(const QString& themeId) {
  const auto id = data::fromStored<data::AppThemeId>(themeId.toStdString());
  return QColor::fromRgba(ThemePalette::of(id).dark ? 0xFF050508 : 0xFFF4F4F8);
}

}  // namespace tarvio::ui
