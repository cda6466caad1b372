#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "offline/offline_download_item.h"
#include "offline/offline_download_live_progress.h"

namespace tarvio::offline {

// What the progress controls show of one unfinished job: the sizes and the percentage from the
// live progress when there is one, else from the stored row.
struct OfflineProgressDisplay {
  std::int64_t bytesSoFar = 0;
  std::int64_t bytesTotal = 0;
  double percent = 0.0;    // 0..100, shown as 99 at most while downloading
  QString speed;           // empty unless downloading with a speed of at least 1 byte/s
  QString status;          // the controls' status text
  bool shown = false;      // queued, downloading, paused or failed
  bool canPause = false;   // queued or downloading
  bool canResume = false;  // paused or failed
};

// The texts of the offline screens, written in Romanian in every interface language.
class OfflineDownloadTexts {
 public:
  // "1.5 MB/s" from 1,048,576 bytes per second up, else "… KB/s"; one decimal.
  static QString formatDownloadSpeed(std::int64_t bytesPerSecond);
  // The downloads page's saved size: "1.0 MB" from 1,048,576 bytes, else "2 KB".
  static QString savedSize(std::int64_t bytes);
  // KB without decimals, MB with one, GB with `gbDecimals` (two in the progress controls, one
  // in the settings card).
  static QString size(std::int64_t bytes, int gbDecimals);

  static QString kindWord(data::OfflineContentType type);
  // The downloads page's status line: "Film · Se descarcă 38% · 1.5 MB/s", "Episod · În coadă".
  static QString statusLine(const OfflineDownloadItem& item,
                            const std::optional<OfflineDownloadLiveProgress>& live);
  // The page's bar: the stored percentage clamped to 0..1, none unless downloading above 0.
  static std::optional<double> tileProgress(const OfflineDownloadItem& item);

  static OfflineProgressDisplay progress(const OfflineDownloadItem& item,
                                         const std::optional<OfflineDownloadLiveProgress>& live);

  // An episode job's series name: its title up to the first " · " (all of it without one).
  static QString seriesNameOf(const QString& title);
};

}  // namespace tarvio::offline
