#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

namespace tarvio::radio {

// Draws the radio's icon `kind` on a 24-unit grid (the painter already scaled to it) in `color`.
// Returns false for a kind it does not know, having drawn nothing.
bool drawRadioIcon(QPainter& painter, const QString& kind, const QColor& color);

}  // namespace tarvio::radio
