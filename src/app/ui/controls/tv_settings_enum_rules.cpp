/*
 * Computes the wrapped index of a row's next value and appends the fixed key hint to its label.
 */
#include "ui/controls/tv_settings_enum_rules.h"

namespace tarvio::ui {

int TvSettingsEnumRules::steppedIndex(const QVariantList& values, const QVariant& value, int step) {
  const auto count = static_cast<int>(values.size());
  if (count == 0) return -1;
  const auto found = static_cast<int>(values.indexOf(value));
  const int position = found < 0 ? 0 : found;
  // In C++ -1 % 3 is -1, so count is added: index 0 of 3 with step -1 gives 2.
  return ((position + step) % count + count) % count;
}

QString TvSettingsEnumRules::steppingSubtitle(const QString& label) {
  return label + QStringLiteral(" · OK sau → schimbă");
}

}  // namespace tarvio::ui
