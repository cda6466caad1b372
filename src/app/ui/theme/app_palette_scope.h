#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_theme_id.h"
#include "ui/theme/app_theme_data.h"
#include "ui/theme/qml_theme_palette.h"

namespace tarvio::ui {

// The palette of the theme shown around an item. The item that shows a theme sets
// `AppPaletteScope.themeId` ("light_blue"); any item inside reads `AppPaletteScope.appPalette`,
// found by walking the parent items (Qt 6.4 has no property propagation). An item outside every
// scope is a programming error: it warns and reads the active theme.
// `AppPaletteScope.cosmic: true` makes an item the cosmic shell's scope: the active theme with
// the cosmic values (a transparent scaffold, the cosmic palette) for everything inside.
// A scope is found again when the item's own parent changes, not when an ancestor's does.
class AppPaletteScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An attached property")
  QML_ATTACHED(tarvio::ui::AppPaletteScope)
  Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeChanged)
  // The scaffold background of the scope; unset, the theme's page colour. The cosmic shell
  // makes it transparent and paints its own backdrop.
  Q_PROPERTY(QColor scaffoldColor READ scaffoldColor WRITE setScaffoldColor NOTIFY themeChanged)
  Q_PROPERTY(bool cosmic READ cosmic WRITE setCosmic NOTIFY themeChanged)
  Q_PROPERTY(tarvio::ui::QmlThemePalette* appPalette READ appPalette NOTIFY appPaletteChanged)
  Q_PROPERTY(bool isCosmicScaffold READ isCosmicScaffold NOTIFY appPaletteChanged)
  Q_PROPERTY(QColor cosmicPanelFill READ cosmicPanelFill NOTIFY appPaletteChanged)

 public:
  explicit AppPaletteScope(QObject* attachee);
  static AppPaletteScope* qmlAttachedProperties(QObject* object);

  QString themeId() const;
  void setThemeId(const QString& storedId);
  QColor scaffoldColor() const;
  void setScaffoldColor(const QColor& colour);
  bool cosmic() const { return m_cosmic; }
  void setCosmic(bool cosmic);

  QmlThemePalette* appPalette() const;
  // True when the scope's scaffold background is fully transparent.
  bool isCosmicScaffold() const;
  // 0x55100814 over a cosmic backdrop, else the active theme's surface colour.
  QColor cosmicPanelFill() const;

  // For C++ items: the palette around `item`.
  static const ThemePalette& paletteAround(QObject* item);
  // The same without the warning: null outside every scope.
  static const ThemePalette* findPaletteAround(QObject* item);
  static bool isCosmicAround(QObject* item);
  // The theme around `item`, without the warning: outside every scope the active theme.
  static const AppThemeData& themeAround(QObject* item);
  static QmlThemePalette* qmlPaletteAround(QObject* item);

 signals:
  void themeChanged();
  void appPaletteChanged();

 private:
  // The nearest scope, listened to from the first read on.
  const AppPaletteScope* nearestScope() const;
  bool isScope() const { return m_hasTheme || m_cosmic; }
  // A transparent scaffold is the cosmic shell's: its palette and theme values.
  bool cosmicLook() const { return scaffoldColor().alpha() == 0; }
  // A cosmic scope's palette id is the active theme's, its own id's otherwise.
  data::AppThemeId paletteId() const;
  void follow(const AppPaletteScope* scope) const;
  void relink();

  QObject* m_attachee;
  bool m_hasTheme = false;
  bool m_cosmic = false;
  data::AppThemeId m_themeId = data::AppThemeId::darkPremium;
  QColor m_scaffoldColor;
  mutable QPointer<const AppPaletteScope> m_followed;
  mutable QMetaObject::Connection m_link;
};

}  // namespace tarvio::ui
