#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tarvio::home {

// What the movie and series poster tiles derive from their item: the width posters are decoded
// at, the caption's second line and the progress bar.
class PosterTileRules : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PosterTiles)
  QML_SINGLETON

 public:
  static constexpr int kMinDecodeWidth = 120;
  static constexpr int kMaxDecodeWidth = 320;

  using QObject::QObject;

  // A quarter of the logical screen width, fraction dropped, times the pixel ratio, rounded
  // (halves away from zero) and kept within 120..320.
  Q_INVOKABLE static int decodeWidth(double logicalScreenWidth, double pixelRatio);
  // The same for the screen the item shows on (the primary one while it has no window).
  Q_INVOKABLE static int decodeWidthFor(QQuickItem* item);
  // The year and "★ " with the rating, each when not blank, joined with " · ".
  Q_INVOKABLE static QString captionLine(const QString& year, const QString& rating);
  // The bar's share of the width: the progress within 0..1; 0 (no bar) for none or 0 and below.
  Q_INVOKABLE static double progressBar(double progress);
};

}  // namespace tarvio::home
