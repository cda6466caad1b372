/*
 * Appends the item count in parentheses; a known count of 0 still shows as "(0)".
 */
#include "ui/controls/category_count_label.h"

namespace tarvio::ui {

QString CategoryCountLabel::label(const QString& name, const QVariant& count) {
  if (!count.isValid() || count.isNull()) return name;
  return name + QStringLiteral(" (") + QString::number(count.toLongLong()) + u')';
}

}  // namespace tarvio::ui
