/*
 * Lets QML read a ThemePalette's colours through an object that points at the palette and copies
 * nothing. The constructor is private, so other code gets its instances from of() and cosmic().
 * The properties are CONSTANT: a theme change shows by handing QML another object, as
 * AppTheme.palette does with themeChanged, and not by altering this one.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_theme_id.h"
#include "ui/theme/theme_palette.h"

namespace tarvio::ui {

// One theme's palette for QML; one constant instance per theme.
class QmlThemePalette : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ThemePalette)
  QML_UNCREATABLE("Read through AppPaletteScope.appPalette")
  Q_PROPERTY(QColor primaryRed READ primaryRed CONSTANT)
  Q_PROPERTY(QColor accentGold READ accentGold CONSTANT)
  Q_PROPERTY(QColor backgroundDark READ backgroundDark CONSTANT)
  Q_PROPERTY(QColor backgroundElevated READ backgroundElevated CONSTANT)
  Q_PROPERTY(QColor surfaceDark READ surfaceDark CONSTANT)
  Q_PROPERTY(QColor surfaceCard READ surfaceCard CONSTANT)
  Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
  Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
  Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
  Q_PROPERTY(QColor divider READ divider CONSTANT)
  Q_PROPERTY(QColor glow READ glow CONSTANT)
  Q_PROPERTY(bool dark READ dark CONSTANT)
  Q_PROPERTY(QColor heroStart READ heroStart CONSTANT)
  Q_PROPERTY(QColor heroMiddle READ heroMiddle CONSTANT)
  Q_PROPERTY(QColor heroEnd READ heroEnd CONSTANT)

 public:
  // The same id gives the same pointer at each call. The object stays owned here, so callers must
  // not delete it.
  static QmlThemePalette* of(data::AppThemeId id);
  // The palette of the cosmic shell.
  static QmlThemePalette* cosmic();

  const ThemePalette& palette() const { return *m_palette; }
  QColor primaryRed() const { return m_palette->primaryRed; }
  QColor accentGold() const { return m_palette->accentGold; }
  QColor backgroundDark() const { return m_palette->backgroundDark; }
  QColor backgroundElevated() const { return m_palette->backgroundElevated; }
  QColor surfaceDark() const { return m_palette->surfaceDark; }
  QColor surfaceCard() const { return m_palette->surfaceCard; }
  QColor textPrimary() const { return m_palette->textPrimary; }
  QColor textSecondary() const { return m_palette->textSecondary; }
  QColor textMuted() const { return m_palette->textMuted; }
  QColor divider() const { return m_palette->divider; }
  QColor glow() const { return m_palette->glow; }
  bool dark() const { return m_palette->dark; }
  // The three hero getters split the gradient's colours by index, first to last; for the cosmic
  // palette they give 0xFF100814, 0xFF050508 and 0xFF1A1208.
  QColor heroStart() const { return m_palette->heroColors[0]; }
  QColor heroMiddle() const { return m_palette->heroColors[1]; }
  QColor heroEnd() const { return m_palette->heroColors[2]; }

 private:
  // Keeps the address of the argument, so the palette must outlive this object; a temporary would
  // leave the getters reading freed memory.
  explicit QmlThemePalette(const ThemePalette& palette) : m_palette(&palette) {}

  // Not owned, and set once from a reference, which is why the getters read it without a null
  // check.
  const ThemePalette* m_palette;
};

}  // namespace tarvio::ui
