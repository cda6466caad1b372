/*
 * Builds the Romanian texts and progress figures of download jobs. Size and speed formatting is
 * shared by the status line, the progress controls and the settings card, and all units are powers
 * of 1024. The functions keep no state: each result depends only on the item and the live progress
 * passed in.
 */
#include "offline/offline_download_texts.h"

#include <algorithm>
#include <cmath>

namespace tarvio::offline {

namespace {

using data::OfflineDownloadStatus;

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1048576.0;
constexpr double kGiB = 1073741824.0;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

// An empty stored message counts as none, so the fallback shows instead of a blank state.
QString storedMessage(const OfflineDownloadItem& item, const char* fallback) {
  if (item.errorMessage && !item.errorMessage->empty()) {
    return QString::fromStdString(*item.errorMessage);
  }
  return text(fallback);
}

// An empty result means no speed to show; the callers test for it and then leave out the " · "
// separator.
QString speedOf(const std::optional<OfflineDownloadLiveProgress>& live) {
  if (!live || !live->bytesPerSecond || *live->bytesPerSecond < 1) return {};
  return OfflineDownloadTexts::formatDownloadSpeed(*live->bytesPerSecond);
}

QString rounded(double percent) {
  return QString::number(static_cast<long long>(std::lround(percent)));
}

}  // namespace

QString OfflineDownloadTexts::formatDownloadSpeed(std::int64_t bytesPerSecond) {
  const auto value = static_cast<double>(bytesPerSecond);
  if (value >= kMiB) return fixed(value / kMiB, 1) + text(" MB/s");
  return fixed(value / kKiB, 1) + text(" KB/s");
}

// Kilobytes are rounded to whole numbers, so 1536 bytes read "2 KB" and 100 bytes read "0 KB".
QString OfflineDownloadTexts::savedSize(std::int64_t bytes) {
  const auto value = static_cast<double>(bytes);
  if (value >= kMiB) return fixed(value / kMiB, 1) + text(" MB");
  return fixed(value / kKiB, 0) + text(" KB");
}

// Below 1 GiB gbDecimals has no effect. With two decimals 1610612736 bytes read "1.50 GB".
QString OfflineDownloadTexts::size(std::int64_t bytes, int gbDecimals) {
  const auto value = static_cast<double>(bytes);
  if (value >= kGiB) return fixed(value / kGiB, gbDecimals) + text(" GB");
  return savedSize(bytes);
}

QString OfflineDownloadTexts::kindWord(data::OfflineContentType type) {
  return type == data::OfflineContentType::vod ? text("Film") : text("Episod");
}

QString OfflineDownloadTexts::statusLine(const OfflineDownloadItem& item,
                                         const std::optional<OfflineDownloadLiveProgress>& live) {
  QString state;
  switch (item.status) {
    case OfflineDownloadStatus::queued:
      state = text("În coadă");
      break;
    case OfflineDownloadStatus::downloading: {
      // The percentage here is the stored one, not one worked out from the live bytes; live adds
      // only the speed.
      state = item.progressPct > 0 ? text("Se descarcă ") + rounded(item.progressPct) + "%"
                                   : text("Se descarcă");
      const QString speedText = speedOf(live);
      if (!speedText.isEmpty()) state += text(" · ") + speedText;
      break;
    }
    case OfflineDownloadStatus::paused:
      state = storedMessage(item, "În pauză");
      break;
    case OfflineDownloadStatus::completed:
      state = savedSize(item.bytesDownloaded);
      break;
    case OfflineDownloadStatus::failed:
      state = storedMessage(item, "Eșuat");
      break;
    case OfflineDownloadStatus::expired:
      state = text("Expirat");
      break;
  }
  return kindWord(item.contentType) + text(" · ") + state;
}

std::optional<double> OfflineDownloadTexts::tileProgress(const OfflineDownloadItem& item) {
  // The negated comparison also turns away NaN, which "<= 0" would let through to the clamp. A
  // stored 38 gives 0.38.
  if (item.status != OfflineDownloadStatus::downloading || !(item.progressPct > 0)) {
    return std::nullopt;
  }
  return std::clamp(item.progressPct, 0.0, 100.0) / 100.0;
}

OfflineProgressDisplay OfflineDownloadTexts::progress(
    const OfflineDownloadItem& item, const std::optional<OfflineDownloadLiveProgress>& live) {
  OfflineProgressDisplay d;
  const auto status = item.status;
  d.shown = status == OfflineDownloadStatus::queued ||
            status == OfflineDownloadStatus::downloading ||
            status == OfflineDownloadStatus::paused || status == OfflineDownloadStatus::failed;
  // Completed and expired jobs leave here with every other field at its initial value.
  if (!d.shown) return d;
  const bool downloading = status == OfflineDownloadStatus::downloading;
  // Both sizes come from the same source, so the quotient below doesn't mix live bytes with a
  // stored total.
  d.bytesSoFar = live ? live->bytesReceived : item.bytesDownloaded;
  d.bytesTotal = live ? live->bytesTotal : item.bytesTotal;
  // With an unknown total or nothing received there is no useful quotient, and a total of 0 would
  // divide by zero. The stored percentage stands in, held to 0..99.
  if (d.bytesTotal < 1 || d.bytesSoFar < 1) {
    d.percent = std::clamp(item.progressPct, 0.0, 99.0);
  } else {
    const double quotient =
        static_cast<double>(d.bytesSoFar) / static_cast<double>(d.bytesTotal) * 100.0;
    // While downloading, 1000 of 1000 bytes gives 99, since the job isn't marked completed yet.
    // For a paused job the same bytes give 100, and a larger count is clamped to 100.
    d.percent = downloading && quotient >= 100.0 ? 99.0 : std::clamp(quotient, 0.0, 100.0);
  }
  // Live progress passed for a job in another state doesn't yield a speed.
  if (downloading) d.speed = speedOf(live);
  d.canPause = status == OfflineDownloadStatus::queued || downloading;
  d.canResume = status == OfflineDownloadStatus::paused || status == OfflineDownloadStatus::failed;
  switch (status) {
    case OfflineDownloadStatus::queued:
      d.status = text("În coadă…");
      break;
    case OfflineDownloadStatus::downloading:
      if (d.speed.isEmpty()) {
        d.status = d.percent > 0 ? text("Se descarcă (") + rounded(d.percent) + "%)"
                                 : text("Se descarcă…");
      } else {
        d.status = d.percent > 0 ? text("Se descarcă (") + rounded(d.percent) + "%) · " + d.speed
                                 : text("Se descarcă · ") + d.speed;
      }
      break;
    case OfflineDownloadStatus::paused:
      d.status = storedMessage(item, "În pauză");
      break;
    // Only failed jobs get here, as completed and expired ones returned above. Their stored
    // message isn't used, unlike in statusLine.
    default:
      d.status = text("Eșuat — poți relua");
      break;
  }
  return d;
}

// "Nord · S1 · E2" gives "Nord". A series name that itself contains the separator is cut at its
// first one.
QString OfflineDownloadTexts::seriesNameOf(const QString& title) {
  const auto at = title.indexOf(text(" · "));
  return at < 0 ? title : title.left(at);
}

}  // namespace tarvio::offline
