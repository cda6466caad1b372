#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/qml_theme_palette.h"

namespace tarvio::ui {

// What our shared controls read for their colours: the theme around the item (`TvTheme.palette`,
// `TvTheme.dialogBackground`, …). Inside a cosmic scope (`AppPaletteScope.cosmic: true`) the
// cosmic values, inside a themed scope that theme, elsewhere the active theme; never a warning,
// so a control works outside every scope.
class TvTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An attached property")
  QML_ATTACHED(tarvio::ui::TvTheme)
  Q_PROPERTY(bool isCosmic READ isCosmic NOTIFY themeChanged)
  Q_PROPERTY(tarvio::ui::QmlThemePalette* palette READ palette NOTIFY themeChanged)
  Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
  Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY themeChanged)
  Q_PROPERTY(QColor focusColor READ focusColor NOTIFY themeChanged)
  Q_PROPERTY(QColor hoverColor READ hoverColor NOTIFY themeChanged)
  Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY themeChanged)
  Q_PROPERTY(QColor cardColor READ cardColor NOTIFY themeChanged)
  Q_PROPERTY(QColor dialogBackground READ dialogBackground NOTIFY themeChanged)
  Q_PROPERTY(QColor selectedTileColor READ selectedTileColor NOTIFY themeChanged)
  Q_PROPERTY(QColor inputFill READ inputFill NOTIFY themeChanged)
  Q_PROPERTY(QColor inputBorder READ inputBorder NOTIFY themeChanged)
  Q_PROPERTY(QColor inputFocusedBorder READ inputFocusedBorder NOTIFY themeChanged)
  Q_PROPERTY(qreal inputRadius READ inputRadius NOTIFY themeChanged)

 public:
  explicit TvTheme(QObject* attachee);
  static TvTheme* qmlAttachedProperties(QObject* object);

  bool isCosmic() const;
  QmlThemePalette* palette() const;
  QColor primary() const;
  QColor scaffoldBackground() const;
  QColor focusColor() const;
  QColor hoverColor() const;
  QColor highlightColor() const;
  QColor cardColor() const;
  QColor dialogBackground() const;
  QColor selectedTileColor() const;
  QColor inputFill() const;
  QColor inputBorder() const;
  QColor inputFocusedBorder() const;
  qreal inputRadius() const;

 signals:
  void themeChanged();

 private:
  QObject* m_attachee;
};

}  // namespace tarvio::ui
