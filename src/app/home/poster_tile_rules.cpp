/*
 * Works out poster tile values from plain inputs, with no stored state; only decodeWidthFor looks
 * at the running application, to find a screen.
 */
#include "home/poster_tile_rules.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStringList>

namespace tarvio::home {

int PosterTileRules::decodeWidth(double logicalScreenWidth, double pixelRatio) {
  // For example, width 750 at ratio 1.5 gives 187.5, cut to 187, then 280.5, rounded to 281.
  // Negative inputs count as 0 and end at the minimum.
  const double quarter = std::floor(std::max(0.0, logicalScreenWidth) / 4);
  const double scaled = std::round(quarter * std::max(0.0, pixelRatio));
  return static_cast<int>(std::clamp<double>(scaled, kMinDecodeWidth, kMaxDecodeWidth));
}

int PosterTileRules::decodeWidthFor(QQuickItem* item) {
  const QScreen* screen = item && item->window() ? item->window()->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen to measure, the largest width is used.
  if (screen == nullptr) return kMaxDecodeWidth;
  return decodeWidth(screen->size().width(), screen->devicePixelRatio());
}

QString PosterTileRules::captionLine(const QString& year, const QString& rating) {
  QStringList parts;
  if (!year.trimmed().isEmpty()) parts << year.trimmed();
  if (!rating.trimmed().isEmpty()) parts << QStringLiteral("★ ") + rating.trimmed();
  return parts.join(QStringLiteral(" · "));
}

double PosterTileRules::progressBar(double progress) {
  // Written as a negation so that NaN also gives 0.
  if (!(progress > 0)) return 0;
  return std::min(progress, 1.0);
}

}  // namespace tarvio::home
