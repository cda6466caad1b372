/*
 * Tells decorative rows from real channels by name alone, testing the trimmed text against two
 * patterns.
 */
#include "catalogue/live_separator_detector.h"

#include <QRegularExpression>
#include <QString>

namespace tarvio::catalogue {

bool LiveSeparatorDetector::isSeparatorName(std::string_view name) {
  static const QRegularExpression kMarks(QStringLiteral("^[\\s=_\\-*#\u2022\u00b7.|~+]{2,}$"));
  // One "=" on each side is enough: "=A=" matches, "=A" does not.
  static const QRegularExpression kFramed(QStringLiteral("^=+\\s*.+\\s*=+$"));
  const QString s = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed();
  return s.isEmpty() || s.contains(kMarks) || s.contains(kFramed);
}

bool LiveSeparatorDetector::isSeparatorChannel(const data::LiveStream& stream) {
  return isSeparatorName(stream.name);
}

}  // namespace tarvio::catalogue
