#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/app_theme_data.h"
#include "ui/theme/theme_palette.h"

namespace tarvio::ui {

// The cinematic look: an amber accent on near-black over the nebula backdrop. Its palette, the
// theme values that replace the current theme's under the cosmic shell, the translucent panel
// colour and the backdrop's overscan. In QML: `CosmicShellTheme.accent`, ….
class CosmicShellLook : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CosmicShellTheme)
  QML_SINGLETON
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor background READ background CONSTANT)
  Q_PROPERTY(QColor focusColor READ focusColor CONSTANT)
  Q_PROPERTY(QColor hoverColor READ hoverColor CONSTANT)
  Q_PROPERTY(QColor highlightColor READ highlightColor CONSTANT)
  Q_PROPERTY(QColor splashColor READ splashColor CONSTANT)
  Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
  Q_PROPERTY(QColor dialogBackground READ dialogBackground CONSTANT)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground CONSTANT)
  Q_PROPERTY(QColor appBarForeground READ appBarForeground CONSTANT)
  Q_PROPERTY(QColor navigationBackground READ navigationBackground CONSTANT)
  Q_PROPERTY(QColor navigationIndicator READ navigationIndicator CONSTANT)
  Q_PROPERTY(QColor navigationSelectedLabel READ navigationSelectedLabel CONSTANT)
  Q_PROPERTY(QColor navigationLabel READ navigationLabel CONSTANT)
  Q_PROPERTY(QColor selectedTileColor READ selectedTileColor CONSTANT)
  Q_PROPERTY(QColor inputFill READ inputFill CONSTANT)
  Q_PROPERTY(QColor inputFocusedBorder READ inputFocusedBorder CONSTANT)
  Q_PROPERTY(QColor inputEnabledBorder READ inputEnabledBorder CONSTANT)
  Q_PROPERTY(qreal inputRadius READ inputRadius CONSTANT)
  Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh CONSTANT)
  Q_PROPERTY(QColor surfaceContainer READ surfaceContainer CONSTANT)
  Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
  Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)

 public:
  using QObject::QObject;

  static const ThemePalette& palette();
  // The theme under the cosmic shell: `current` with the cosmic values in place (a transparent
  // scaffold, amber interaction colours, translucent cards and dialogs, the cosmic palette).
  static AppThemeData wrapTheme(const AppThemeData& current);
  // 0x050810 at the opacity (0 … 1, clamped): panels of any opacity share one hue.
  Q_INVOKABLE static QColor panelColor(qreal opacity);
  // How far the backdrop reaches past the left and right edges (5 % of the width) and past
  // the top and bottom (0.35 of that).
  Q_INVOKABLE static qreal horizontalOverscan(qreal width) { return width * 0.05; }
  Q_INVOKABLE static qreal verticalOverscan(qreal width) { return width * 0.05 * 0.35; }

  static QColor accent() { return QColor(0xF5, 0xA6, 0x23); }
  static QColor background() { return QColor(0x05, 0x05, 0x08); }
  static QColor focusColor() { return withAlpha(accent(), 0.22); }
  static QColor hoverColor() { return withAlpha(accent(), 0.14); }
  static QColor highlightColor() { return withAlpha(accent(), 0.12); }
  static QColor splashColor() { return withAlpha(accent(), 0.08); }
  static QColor cardColor() { return QColor::fromRgba(0x55100814); }
  static QColor dialogBackground() { return QColor::fromRgba(0xEE100814); }
  static QColor appBarBackground() { return QColor::fromRgba(0x99050810); }
  static QColor appBarForeground() { return QColor::fromRgba(0xFFF5F5F7); }
  static QColor navigationBackground() { return QColor::fromRgba(0xCC050508); }
  static QColor navigationIndicator() { return withAlpha(accent(), 0.22); }
  static QColor navigationSelectedLabel() { return QColor::fromRgba(0xFFFFE9A8); }
  static QColor navigationLabel() { return QColor::fromRgba(0xFF94A8C4); }
  static QColor selectedTileColor() { return withAlpha(accent(), 0.16); }
  static QColor inputFill() { return QColor::fromRgba(0x33F5A623); }
  static QColor inputFocusedBorder() { return withAlpha(accent(), 0.65); }
  static QColor inputEnabledBorder() { return withAlpha(accent(), 0.22); }
  static qreal inputRadius() { return 10; }
  static QColor surfaceContainerHigh() { return QColor::fromRgba(0x33F5A623); }
  static QColor surfaceContainer() { return QColor::fromRgba(0x22F5A623); }
  static QColor textPrimary() { return palette().textPrimary; }
  static QColor textSecondary() { return palette().textSecondary; }

 private:
  static QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
  }
};

}  // namespace tarvio::ui
