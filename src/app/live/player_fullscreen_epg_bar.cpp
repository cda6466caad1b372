/*
 * Turns programme entries, stream facts and route state into the texts, colours and chips that the
 * guide bar draws. Each function works from its arguments alone; the one thing kept between calls
 * is the constant tier list. statusChips assembles the strip from the local chip builders and the
 * latency helpers, while the text functions build on each other, the extra line taking in the meta
 * line. A missing value becomes either a dash or an empty optional, and the caller has to handle
 * the second.
 */
#include "live/player_fullscreen_epg_bar.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "playback/surfaces/audio_codec_name.h"

namespace tarvio::live {

namespace {

using catalogue::LiveQualityTier;

const QString kDash = QStringLiteral("\u2014");
const QString kJoin = QStringLiteral(" \u00b7 ");
// Bytes, not characters: at four bytes for the longest UTF-8 character, this still holds at least
// 1024 characters before trimming, far more than the meta line keeps.
constexpr std::size_t kReadAtMost = 4096;

QString trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

QColor rgba(int r, int g, int b, double alpha = 1.0) {
  QColor color(r, g, b);
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

QColor white(double alpha) { return rgba(255, 255, 255, alpha); }

EpgBarChip modeChip(const QString& label, bool selected) {
  EpgBarChip chip;
  chip.kind = EpgBarChip::Kind::Mode;
  chip.label = label;
  chip.strong = selected;
  chip.textColor = selected ? white(1.0) : white(0.45);
  chip.fillColor = selected ? rgba(46, 160, 90, 0.35) : white(0.06);
  chip.borderColor = selected ? rgba(76, 200, 120, 0.9) : white(0.14);
  return chip;
}

EpgBarChip tierChip(LiveQualityTier tier, bool available, bool active) {
  EpgBarChip chip;
  chip.kind = EpgBarChip::Kind::Tier;
  // The label is passed with its length because a view's data need not end in a null character.
  chip.label =
      QString::fromUtf8(catalogue::liveQualityTierLabel(tier).data(),
                        static_cast<qsizetype>(catalogue::liveQualityTierLabel(tier).size()));
  chip.available = available;
  chip.strong = active;
  // Active is tested before available, so an active chip gets the blue look whatever the other
  // flag says.
  if (active) {
    chip.textColor = white(1.0);
    chip.fillColor = rgba(47, 128, 237, 0.55);
    chip.borderColor = rgba(120, 180, 255, 1.0);
  } else if (available) {
    chip.textColor = white(0.8);
    chip.fillColor = white(0.04);
    chip.borderColor = white(0.35);
  } else {
    chip.textColor = white(0.25);
    chip.fillColor = QColor(Qt::transparent);
    chip.borderColor = white(0.1);
  }
  return chip;
}

}  // namespace

// Both tests must hold: 800×1280 is compact, 800×600 is not because it is wider than tall, and
// 900×1600 is not because the width limit is exclusive.
bool PlayerFullscreenEpgBar::isCompact(double width, double height) {
  return width <= height && width < kCompactBelowWidth;
}

// The description is only a fallback: a single non-blank field, such as the year alone, is enough
// to keep it out. Fields of nothing but spaces count as missing.
std::optional<QString> PlayerFullscreenEpgBar::programMetaLine(const data::EpgEntry& entry) {
  QStringList parts;
  if (const QString genre = trimmed(entry.genre); !genre.isEmpty()) parts << genre;
  if (const QString year = trimmed(entry.year); !year.isEmpty()) parts << year;
  if (const QString rating = trimmed(entry.rating); !rating.isEmpty()) {
    parts << QStringLiteral("\u2605 ") + rating;
  }
  if (const QString director = trimmed(entry.director); !director.isEmpty()) parts << director;
  if (!parts.isEmpty()) return parts.join(kJoin);
  // Only the head is read: a description may be very long.
  const std::string& raw = entry.description;
  // The byte cut may split a UTF-8 character and leave a replacement character at the end; the cut
  // to kMetaCut below drops it when enough text comes before it.
  const QString description =
      QString::fromStdString(raw.substr(0, std::min<std::size_t>(raw.size(), kReadAtMost)))
          .trimmed();
  if (description.isEmpty()) return std::nullopt;
  // A text of exactly 52 passes unchanged; one of 53 becomes its first 52 plus the ellipsis.
  if (description.size() <= kMetaCut) return description;
  return description.left(kMetaCut) + QStringLiteral("\u2026");
}

std::optional<QString> PlayerFullscreenEpgBar::programExtraLine(const data::EpgEntry* entry) {
  if (!entry) return std::nullopt;
  QStringList parts;
  if (const QString range = QString::fromStdString(entry->timeRangeDisplay()); !range.isEmpty()) {
    parts << range;
  }
  if (auto meta = programMetaLine(*entry)) parts << *meta;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kJoin);
}

QString PlayerFullscreenEpgBar::programTitle(const data::EpgEntry* entry) {
  if (!entry || entry->title.empty()) return kDash;
  return QString::fromStdString(entry->title);
}

double PlayerFullscreenEpgBar::progressFraction(const data::EpgEntry* now, std::int64_t nowSecs) {
  return now ? now->progressFraction(nowSecs) : 0.0;
}

int PlayerFullscreenEpgBar::elapsedPercent(const data::EpgEntry* now, std::int64_t nowSecs) {
  return now ? now->progressPercent(nowSecs) : 0;
}

// With 37 elapsed this gives 63, and without a programme 100. The clamp keeps the result in range
// even if the elapsed figure lies outside 0 to 100.
int PlayerFullscreenEpgBar::remainingPercent(const data::EpgEntry* now, std::int64_t nowSecs) {
  return std::clamp(100 - elapsedPercent(now, nowSecs), 0, 100);
}

// The limit itself is excluded: a fraction of exactly 0.02 still hides the row.
bool PlayerFullscreenEpgBar::showsProgress(const data::EpgEntry* now, std::int64_t nowSecs) {
  return now && progressFraction(now, nowSecs) > kProgressShownAbove;
}

QString PlayerFullscreenEpgBar::resolutionLabel(const std::optional<QSizeF>& size) {
  // Written as "not above 0" so that a NaN side is rejected along with zero and negative ones.
  if (!size || !(size->width() > 0) || !(size->height() > 0)) return kDash;
  return QStringLiteral("%1\u00d7%2")
      .arg(std::llround(size->width()))
      .arg(std::llround(size->height()));
}

std::optional<QString> PlayerFullscreenEpgBar::audioCodecLabel(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString value = text->trimmed();
  if (value.isEmpty() || value == kDash) return std::nullopt;
  // A text that already carries its prefix leaves here, so the formatter below cannot label it a
  // second time.
  if (value.startsWith(QLatin1String("audio:"), Qt::CaseInsensitive)) return value;
  return playback::formatPlayerAudioCodecLabel(value);
}

QString PlayerFullscreenEpgBar::clockLabel(const QDateTime& time) {
  return time.toString(QStringLiteral("HH:mm"));
}

// The limits belong to the slower tone: 499 is Fast, 500 and 1499 are Slow, 1500 is Bad.
PlayerFullscreenEpgBar::LatencyTone PlayerFullscreenEpgBar::latencyTone(
    std::optional<std::int64_t> latencyMs) {
  if (!latencyMs) return LatencyTone::None;
  if (*latencyMs < 500) return LatencyTone::Fast;
  if (*latencyMs < 1500) return LatencyTone::Slow;
  return LatencyTone::Bad;
}

QColor PlayerFullscreenEpgBar::latencyColor(LatencyTone tone) {
  switch (tone) {
    case LatencyTone::Fast:
      return rgba(76, 217, 100);
    case LatencyTone::Slow:
      return rgba(255, 179, 0);
    case LatencyTone::Bad:
      return rgba(255, 82, 82);
    // None leaves the switch for the grey below, which also gives the function a return value on
    // every path.
    case LatencyTone::None:
      break;
  }
  return rgba(200, 200, 200);
}

QString PlayerFullscreenEpgBar::latencyText(std::optional<std::int64_t> latencyMs) {
  if (!latencyMs) return kDash;
  return QStringLiteral("%1ms").arg(*latencyMs);
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// A tier left out of this list gets no chip when the channel's tiers are listed.
const std::vector<LiveQualityTier>& PlayerFullscreenEpgBar::chipOrder() {
  static const std::vector<LiveQualityTier> order{LiveQualityTier::sd,   LiveQualityTier::hd,
                                                  LiveQualityTier::fhd,  LiveQualityTier::uhd4k,
                                                  LiveQualityTier::h265, LiveQualityTier::fibra};
  return order;
}

std::vector<EpgBarChip> PlayerFullscreenEpgBar::statusChips(const Inputs& in) {
  std::vector<EpgBarChip> chips;
  // With neither tiers nor an active one, the AUTO and MANUAL chips are dropped too, even if
  // showQualityMode is set.
  if (!in.qualityTiers.empty() || in.activeTier) {
    if (in.showQualityMode) {
      chips.push_back(modeChip(QStringLiteral("AUTO"), in.autoQuality));
      chips.push_back(modeChip(QStringLiteral("MANUAL"), !in.autoQuality));
    }
    if (!in.qualityTiers.empty()) {
      // Tiers the channel lacks are drawn dimmed rather than skipped. With hd and fhd given and
      // fhd active, six chips appear: fhd blue, hd outlined, four faint. An active tier that is
      // not among the given ones highlights nothing.
      for (LiveQualityTier tier : chipOrder()) {
        const bool available = std::find(in.qualityTiers.begin(), in.qualityTiers.end(), tier) !=
                               in.qualityTiers.end();
        chips.push_back(tierChip(tier, available, available && in.activeTier == tier));
      }
    } else {
      // activeTier must hold a value here: the outer condition let an empty tier list through only
      // because of it.
      chips.push_back(tierChip(*in.activeTier, true, true));
    }
  }
  // Route numbers count from 1, so 0 or less shows no chip. A missing latency does not hide the
  // route; it shows a dash in grey.
  if (in.adaptiveRouting && in.routeNumber && *in.routeNumber >= 1) {
    EpgBarChip route;
    route.kind = EpgBarChip::Kind::Route;
    route.label = QString::number(*in.routeNumber);
    route.detail = latencyText(in.routeLatencyMs);
    const QColor tone = latencyColor(latencyTone(in.routeLatencyMs));
    route.textColor = tone;
    route.borderColor = tone;
    route.fillColor = rgba(0, 0, 0, 0.25);
    chips.push_back(route);
  }
  // Added whether or not there is an archive, only dimmed without one, so the result has at least
  // this chip and the id.
  EpgBarChip archive;
  archive.kind = EpgBarChip::Kind::Archive;
  archive.label = QStringLiteral("ARCHIVE");
  archive.strong = in.channelHasArchive;
  archive.available = in.channelHasArchive;
  archive.textColor = in.channelHasArchive ? white(1.0) : rgba(160, 160, 160, 0.55);
  archive.fillColor = in.channelHasArchive ? rgba(170, 20, 30, 0.85) : white(0.04);
  archive.borderColor = in.channelHasArchive ? rgba(220, 40, 50) : rgba(160, 160, 160, 0.3);
  chips.push_back(archive);
  EpgBarChip id;
  id.kind = EpgBarChip::Kind::ChannelId;
  id.label = QStringLiteral("#%1").arg(in.channelId);
  id.textColor = white(0.45);
  id.fillColor = QColor(Qt::transparent);
  id.borderColor = QColor(Qt::transparent);
  chips.push_back(id);
  return chips;
}

QColor PlayerFullscreenEpgBar::nowLabelColor() { return rgba(125, 196, 255); }
QColor PlayerFullscreenEpgBar::nextLabelColor() { return rgba(190, 170, 255); }
QColor PlayerFullscreenEpgBar::progressColor() { return rgba(255, 140, 40); }

}  // namespace tarvio::live
