/*
 * Holds the table of settings sections and the pure rules for scrolling to one. The ids feed the
 * chips, the anchor names and the focus labels, while plan() and retryDelayMs() decide each
 * attempt from the numbers they are given. Nothing here touches an item or keeps state, so the
 * caller measures the layout, counts the attempts and does the moving.
 */
#include "settings/settings_sections.h"

#include <algorithm>
#include <cmath>

#include "ui/strings/app_strings.h"

namespace tarvio::settings {

namespace {

struct Section {
  const char* id;
  const char* focusTarget;  // null: focus stays where it is
};

// The order is the chips' order. "mobile" is not listed, so chipIds() and anchorName() add it for
// the narrow layout and focusTarget() gives none for it.
constexpr Section kSections[] = {
    {"updates", "settings_updates"},
    {"aspect", "settings_playback"},
    {"playback", "settings_playback"},
    {"video", "settings_playback"},
    {"language", nullptr},
    {"appearance", "settings_appearance"},
    {"epg", "settings_epg_download"},
    {"parental", "settings_parental"},
    {"network", "settings_network"},
    {"cache", "settings_cache"},
};

const Section* find(const QString& id) {
  for (const Section& s : kSections) {
    if (id == QLatin1String(s.id)) return &s;
  }
  return nullptr;
}

}  // namespace

QStringList SettingsSections::chipIds(bool narrow) {
  QStringList ids;
  for (const Section& s : kSections) ids.append(QString::fromLatin1(s.id));
  // Index 1 puts it right after "updates"; the list must already be filled for that.
  if (narrow) ids.insert(1, QStringLiteral("mobile"));
  return ids;
}

QString SettingsSections::chipLabel(const QString& id, bool narrow, const ui::AppStrings& strings) {
  if (id == QLatin1String("updates")) return strings.updates();
  if (id == QLatin1String("mobile")) return strings.mobile();
  if (id == QLatin1String("aspect")) {
    return narrow ? QStringLiteral("Format") : strings.sectionFormatImage();
  }
  if (id == QLatin1String("playback")) return strings.sectionPlayback();
  if (id == QLatin1String("video"))
    return narrow ? QStringLiteral("Video") : strings.videoSection();
  if (id == QLatin1String("language")) return strings.sectionLanguage();
  if (id == QLatin1String("appearance")) return strings.sectionAppearance();
  if (id == QLatin1String("epg")) return strings.sectionEpg();
  if (id == QLatin1String("parental")) return strings.parentalLock();
  if (id == QLatin1String("network")) return strings.sectionNetwork();
  if (id == QLatin1String("cache")) return strings.dropCache();
  return id;
}

std::optional<QString> SettingsSections::anchorName(const QString& id, bool narrow) {
  if (find(id) == nullptr && !(narrow && id == QLatin1String("mobile"))) return std::nullopt;
  return QStringLiteral("settings_anchor_") + id;
}

std::optional<QString> SettingsSections::focusTarget(const QString& id) {
  const Section* s = find(id);
  if (s == nullptr || s->focusTarget == nullptr) return std::nullopt;
  return QString::fromLatin1(s->focusTarget);
}

// Attempts 0 to 3 are followed by a frame's wait, 4 to 11 by 40 ms and 12 to 23 by 80 ms: about
// 1.3 seconds of timers before 24 stops.
int SettingsSections::retryDelayMs(int attempt) {
  if (attempt >= kLastAttempt) return kStop;
  if (attempt <= 3) return kNextFrame;
  if (attempt <= 11) return 40;
  return 80;
}

double SettingsSections::alignedOffset(const Layout& layout) {
  // A block of height 200 at 1000 in a viewport of 800 gives 1000 - 0.05 * 600 = 970, leaving 30
  // above it.
  const double offset = layout.anchorTop - kAlignment * (layout.viewport - layout.anchorHeight);
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  return std::clamp(offset, 0.0, std::max(0.0, layout.maxExtent));
}

SettingsSections::Step SettingsSections::plan(const QString& id, int attempt,
                                              const Layout& layout) {
  const bool updates = id == QLatin1String("updates");
  if (!layout.anchorPlaced) return {};
  if (layout.maxExtent <= 0 && !updates) return {};
  const double offset = alignedOffset(layout);
  // An offset of 5 is retried at attempt 19 and taken at 20. "updates" is exempt, so it can be
  // served at the very top at once.
  if (!updates && offset < kMinOffset && attempt <= kLateAttempt) return {};
  if (attempt == 1 || attempt == 2) return {Move::Jump, offset};
  const bool far = std::abs(offset - layout.position) > kJumpDistance;
  return {far ? Move::Animate : Move::Jump, offset};
}

}  // namespace tarvio::settings
