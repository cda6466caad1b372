#include "ui/theme/qml_app_theme.h"

#include <QJSEngine>

#include "ui/theme/app_theme.h"

namespace tarvio::ui {
namespace {

AppThemeData activeData() { return AppThemeData::from(AppTheme::palette()); }

}  // namespace

QmlAppTheme::QmlAppTheme() {
  AppTheme::setBuildListener([this] { emit themeChanged(); });
}

QmlAppTheme* QmlAppTheme::instance() {
  static QmlAppTheme theme;
  return &theme;
}

QmlAppTheme* QmlAppTheme::create(QQmlEngine*, QJSEngine*) {
  QmlAppTheme* theme = instance();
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

}  // namespace tarvio::ui
