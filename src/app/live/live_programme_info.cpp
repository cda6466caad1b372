/*
 * Turns one guide entry and a time in seconds into finished display values, keeping the defaults
 * when the entry is null.
 */
#include "live/live_programme_info.h"

#include <QStringList>

namespace tarvio::live {

LiveProgrammeInfo LiveProgrammeInfo::of(const data::EpgEntry* entry, std::int64_t nowSecs) {
  LiveProgrammeInfo info;
  if (!entry) return info;
  info.exists = true;
  if (!entry->title.empty()) info.title = QString::fromStdString(entry->title);
  info.timeRange = QString::fromStdString(entry->timeRangeDisplay());
  info.description = QString::fromStdString(entry->description);
  QStringList facts;
  const auto add = [&facts](const std::string& text, const QString& prefix = QString()) {
    // Text that is blank after trimming is dropped, so the join never leaves a doubled or dangling
    // separator.
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (!trimmed.isEmpty()) facts << prefix + trimmed;
  };
  add(entry->genre);
  add(entry->year);
  add(entry->rating, QStringLiteral("\u2605 "));
  add(entry->actors);
  info.facts = facts.join(QStringLiteral(" \u00b7 "));
  const double fraction = entry->progressFraction(nowSecs);
  // A fraction of exactly 0.02 still hides the bar; progress and percentText are filled either
  // way.
  info.showProgress = fraction > 0.02;
  info.progress = fraction;
  info.percentText = QStringLiteral("%1%").arg(entry->progressPercent(nowSecs));
  return info;
}

}  // namespace tarvio::live
