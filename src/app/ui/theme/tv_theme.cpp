/*
 * Gives an item in QML the theme values that hold at its place in the item tree. The getters keep
 * nothing: each asks AppPaletteScope again for the object it is attached to, so an answer follows
 * the scope of the moment. The constructor joins the two sources of change into one themeChanged
 * signal, which tells bindings to read again.
 */
#include "ui/theme/tv_theme.h"

#include <QQmlEngine>

#include "ui/theme/app_palette_scope.h"
#include "ui/theme/qml_app_theme.h"

namespace tarvio::ui {

// The attachee is also the QObject parent, so this object is deleted with it and m_attachee stays
// valid while the getters can run.
TvTheme::TvTheme(QObject* attachee) : QObject(attachee), m_attachee(attachee) {
  // The scope around the item (found again when the item moves) and the active theme.
  auto* scope = qmlAttachedPropertiesObject<AppPaletteScope>(attachee, true);
  // Passing true above creates the attached scope object if the item has none yet, so there is a
  // sender to connect to.
  connect(qobject_cast<AppPaletteScope*>(scope), &AppPaletteScope::appPaletteChanged, this,
          &TvTheme::themeChanged);
  connect(QmlAppTheme::instance(), &QmlAppTheme::themeChanged, this, &TvTheme::themeChanged);
}

TvTheme* TvTheme::qmlAttachedProperties(QObject* object) { return new TvTheme(object); }

bool TvTheme::isCosmic() const { return AppPaletteScope::isCosmicAround(m_attachee); }
QmlThemePalette* TvTheme::palette() const { return AppPaletteScope::qmlPaletteAround(m_attachee); }
QColor TvTheme::primary() const { return AppPaletteScope::themeAround(m_attachee).primary; }
QColor TvTheme::scaffoldBackground() const {
  return AppPaletteScope::themeAround(m_attachee).scaffoldBackground;
}
QColor TvTheme::focusColor() const { return AppPaletteScope::themeAround(m_attachee).focusColor; }
QColor TvTheme::hoverColor() const { return AppPaletteScope::themeAround(m_attachee).hoverColor; }
QColor TvTheme::highlightColor() const {
  return AppPaletteScope::themeAround(m_attachee).highlightColor;
}
QColor TvTheme::cardColor() const { return AppPaletteScope::themeAround(m_attachee).cardColor; }
QColor TvTheme::dialogBackground() const {
  return AppPaletteScope::themeAround(m_attachee).dialogBackground;
}
QColor TvTheme::selectedTileColor() const {
  return AppPaletteScope::themeAround(m_attachee).listTileSelectedColor;
}
QColor TvTheme::inputFill() const { return AppPaletteScope::themeAround(m_attachee).inputFill; }
QColor TvTheme::inputBorder() const { return AppPaletteScope::themeAround(m_attachee).inputBorder; }
QColor TvTheme::inputFocusedBorder() const {
  return AppPaletteScope::themeAround(m_attachee).inputFocusedBorder;
}
qreal TvTheme::inputRadius() const { return AppPaletteScope::themeAround(m_attachee).inputRadius; }

}  // namespace tarvio::ui
