#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QDateTime>
#include <QSizeF>
#include <QString>

#include "catalogue/live_quality_tier.h"
#include "data/records/epg_entry.h"
#include "live/epg_bar_chip.h"

namespace tarvio::live {

// The texts, chips and colours of the full-screen guide bar at the foot of the live player, as
// functions of what its owner hands in. The bar takes no keys and holds no focus.
class PlayerFullscreenEpgBar {
 public:
  struct Inputs {
    std::optional<data::EpgEntry> nowProgram;
    std::optional<data::EpgEntry> nextProgram;
    std::optional<QSizeF> videoSize;
    std::optional<QString> audioCodecText;
    QString logoUrl;
    std::int64_t channelId = 0;
    bool channelHasArchive = false;
    std::vector<catalogue::LiveQualityTier> qualityTiers;
    std::optional<catalogue::LiveQualityTier> activeTier;
    std::optional<int> routeNumber;
    std::optional<std::int64_t> routeLatencyMs;
    bool adaptiveRouting = false;
    bool autoQuality = false;
    bool showQualityMode = false;
  };

  enum class LatencyTone { Fast, Slow, Bad, None };

  static constexpr int kMetaCut = 52;
  static constexpr double kProgressShownAbove = 0.02;
  static constexpr double kCompactBelowWidth = 900;

  // Not wider than tall and narrower than 900: the compact layout.
  static bool isCompact(double width, double height);
  static int logoSize(bool compact) { return compact ? 52 : 64; }

  // Time range and meta line joined by " · "; none without a programme or without both.
  static std::optional<QString> programExtraLine(const data::EpgEntry* entry);
  // Genre, year, "★ " rating and director, else the description cut to 52 characters and "…".
  static std::optional<QString> programMetaLine(const data::EpgEntry& entry);
  // "—" for a programme without a title, or without a programme.
  static QString programTitle(const data::EpgEntry* entry);

  // The progress of the programme on air (0 without one); the row shows above 2 %.
  static double progressFraction(const data::EpgEntry* now, std::int64_t nowSecs);
  static int elapsedPercent(const data::EpgEntry* now, std::int64_t nowSecs);
  static int remainingPercent(const data::EpgEntry* now, std::int64_t nowSecs);
  static bool showsProgress(const data::EpgEntry* now, std::int64_t nowSecs);

  // "W×H" rounded, or "—" without a size above 0 on both sides.
  static QString resolutionLabel(const std::optional<QSizeF>& size);
  // None for no text, a blank one or "—"; a text starting "audio:" in any case as it is;
  // otherwise "Audio: " and the short codec name.
  static std::optional<QString> audioCodecLabel(const std::optional<QString>& text);
  // "HH:MM", 24 hours.
  static QString clockLabel(const QDateTime& time);

  // Below 500 ms fast, below 1500 slow, else bad; none without a latency.
  static LatencyTone latencyTone(std::optional<std::int64_t> latencyMs);
  static QColor latencyColor(LatencyTone tone);
  // "<n>ms" or "—".
  static QString latencyText(std::optional<std::int64_t> latencyMs);

  // Quality modes and tiers, the route, the archive mark and "#<id>", in the strip's order.
  static std::vector<EpgBarChip> statusChips(const Inputs& inputs);

  // The tiers in the strip's order (4K before H265).
  static const std::vector<catalogue::LiveQualityTier>& chipOrder();

  // The block labels and their colours.
  static QColor nowLabelColor();
  static QColor nextLabelColor();
  static QColor progressColor();
};

}  // namespace tarvio::live
