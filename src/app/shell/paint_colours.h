#pragma once

#include <algorithm>

#include <QColor>

namespace tarvio::shell {

// The colour at an opacity (kept within 0..1).
inline QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
  return c;
}

// The opaque colour a fraction f of the way from a to b.
inline QColor mixColours(const QColor& a, const QColor& b, double f) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f,
                          a.greenF() + (b.greenF() - a.greenF()) * f,
                          a.blueF() + (b.blueF() - a.blueF()) * f);
}

}  // namespace tarvio::shell
