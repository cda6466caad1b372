/*
 * Checks the texts and figures derived from a download's row and, where there is one, its live
 * progress. Each test walks a table of inputs and expected strings through OfflineDownloadTexts,
 * with no queue, database or server involved. The same row is shown in two ways, as a status line
 * with a bar and as progress controls, and the two differ in how they treat percentages above 99
 * and failed jobs.
 */
#include "offline/offline_download_texts.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

// The figures and status texts the offline screens show.
namespace {

using namespace tarvio::offline;
using tarvio::data::OfflineContentType;
using tarvio::data::OfflineDownloadStatus;

// The content type is left at its default, which the status line shows as "Film"; a test that
// needs an episode sets the type afterwards.
OfflineDownloadItem item(OfflineDownloadStatus status, double pct = 0, std::int64_t done = 0,
                         std::int64_t total = 0, std::optional<std::string> error = {}) {
  OfflineDownloadItem i;
  i.status = status;
  i.progressPct = pct;
  i.bytesDownloaded = done;
  i.bytesTotal = total;
  i.errorMessage = std::move(error);
  return i;
}

// An absent speed and a speed of 0 are different inputs, but neither adds a speed to the status
// line.
OfflineDownloadLiveProgress live(std::int64_t received, std::int64_t total,
                                 std::optional<std::int64_t> speed = {}) {
  return {.bytesReceived = received, .bytesTotal = total, .bytesPerSecond = speed};
}

TEST(OfflineDownloadTexts, SpeedsAndSizes) {
  struct Case {
    std::int64_t value;
    const char* speed;
    const char* saved;
    const char* controls;  // two decimals of GB
    const char* panel;     // one decimal of GB
  };
  // The unit is chosen before rounding, so 1048575 bytes is still in KB and reads 1024 KB, not 1.0
  // MB. Speeds and saved sizes stop at MB, so 3 GiB is 3072.0 MB there, while size() moves on to
  // GB from 1073741824. The decimals argument affects GB alone: 1572864 is 1.5 MB with either
  // value.
  const Case cases[] = {
      {0, "0.0 KB/s", "0 KB", "0 KB", "0 KB"},
      {2048, "2.0 KB/s", "2 KB", "2 KB", "2 KB"},
      {1048575, "1024.0 KB/s", "1024 KB", "1024 KB", "1024 KB"},
      {1048576, "1.0 MB/s", "1.0 MB", "1.0 MB", "1.0 MB"},
      {1572864, "1.5 MB/s", "1.5 MB", "1.5 MB", "1.5 MB"},
      {1073741824, "1024.0 MB/s", "1024.0 MB", "1.00 GB", "1.0 GB"},
      {3221225472, "3072.0 MB/s", "3072.0 MB", "3.00 GB", "3.0 GB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OfflineDownloadTexts::formatDownloadSpeed(c.value), QString::fromUtf8(c.speed));
    EXPECT_EQ(OfflineDownloadTexts::savedSize(c.value), QString::fromUtf8(c.saved));
    EXPECT_EQ(OfflineDownloadTexts::size(c.value, 2), QString::fromUtf8(c.controls));
    EXPECT_EQ(OfflineDownloadTexts::size(c.value, 1), QString::fromUtf8(c.panel));
  }
}

TEST(OfflineDownloadTexts, TheDownloadsPageStatusLineAndBar) {
  struct Case {
    OfflineDownloadItem item;
    std::optional<OfflineDownloadLiveProgress> live;
    const char* line;
    // No value means that no bar is drawn, which is not the same as a bar at 0.
    std::optional<double> bar;
  };
  auto episode = item(OfflineDownloadStatus::queued);
  episode.contentType = OfflineContentType::seriesEpisode;
  // The text rounds the stored percentage while the bar keeps it: 37.5 gives "38%" and 0.375.
  // Above 100 just the bar is clamped, so 120 reads "120%" beside a full bar. A percentage of 0
  // shows neither number nor bar, and a paused job at 40 has no bar either. A stored message takes
  // the place of the default word for paused and failed rows.
  const Case cases[] = {
      {item(OfflineDownloadStatus::downloading), {}, "Film · Se descarcă", std::nullopt},
      {item(OfflineDownloadStatus::downloading, 37.5), {}, "Film · Se descarcă 38%", 0.375},
      {item(OfflineDownloadStatus::downloading, 120), {}, "Film · Se descarcă 120%", 1.0},
      {item(OfflineDownloadStatus::downloading, 50), live(5, 10, 0), "Film · Se descarcă 50%", 0.5},
      {item(OfflineDownloadStatus::downloading, 50), live(5, 10, 1572864),
       "Film · Se descarcă 50% · 1.5 MB/s", 0.5},
      {episode, {}, "Episod · În coadă", std::nullopt},
      {item(OfflineDownloadStatus::paused), {}, "Film · În pauză", std::nullopt},
      {item(OfflineDownloadStatus::paused, 40, 0, 0, "Descărcarea necesită conexiune Wi‑Fi."),
       {},
       "Film · Descărcarea necesită conexiune Wi‑Fi.",
       std::nullopt},
      {item(OfflineDownloadStatus::completed, 100, 1048576), {}, "Film · 1.0 MB", std::nullopt},
      {item(OfflineDownloadStatus::completed, 100, 2048), {}, "Film · 2 KB", std::nullopt},
      {item(OfflineDownloadStatus::failed), {}, "Film · Eșuat", std::nullopt},
      {item(OfflineDownloadStatus::failed, 0, 0, 0, "Server indisponibil"),
       {},
       "Film · Server indisponibil",
       std::nullopt},
      {item(OfflineDownloadStatus::expired), {}, "Film · Expirat", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(OfflineDownloadTexts::statusLine(c.item, c.live), QString::fromUtf8(c.line));
    EXPECT_EQ(OfflineDownloadTexts::tileProgress(c.item), c.bar);
  }
}

TEST(OfflineDownloadTexts, TheProgressControls) {
  struct Case {
    const char* name;
    OfflineDownloadItem item;
    std::optional<OfflineDownloadLiveProgress> live;
    double percent;
    const char* status;
    bool pause;
    bool resume;
  };
  // Live bytes win over the stored percentage: 500 of 1000 gives 50 although the row says 10. A
  // job that is still downloading stops at 99, whether from 1000 of 1000 bytes or a stored 100.
  // Without a live entry the stored bytes count, so 250 of 1000 is 25. A total of 0 gives 0 and no
  // division. A failed job hides its message behind the offer to resume, while a paused one shows
  // it.
  const Case cases[] = {
      {"half from the live map", item(OfflineDownloadStatus::downloading, 10), live(500, 1000), 50,
       "Se descarcă (50%)", true, false},
      {"all bytes while still downloading", item(OfflineDownloadStatus::downloading, 10),
       live(1000, 1000), 99, "Se descarcă (99%)", true, false},
      {"no total, 100 stored",
       item(OfflineDownloadStatus::downloading, 100),
       {},
       99,
       "Se descarcă (99%)",
       true,
       false},
      {"stored bytes without a live entry",
       item(OfflineDownloadStatus::paused, 0, 250, 1000),
       {},
       25,
       "În pauză",
       false,
       true},
      {"nothing yet, with speed", item(OfflineDownloadStatus::downloading), live(0, 0, 2048), 0,
       "Se descarcă · 2.0 KB/s", true, false},
      {"nothing yet", item(OfflineDownloadStatus::downloading), {}, 0, "Se descarcă…", true, false},
      {"with speed", item(OfflineDownloadStatus::downloading), live(600, 1000, 1572864), 60,
       "Se descarcă (60%) · 1.5 MB/s", true, false},
      {"queued", item(OfflineDownloadStatus::queued), {}, 0, "În coadă…", true, false},
      {"paused with a message",
       item(OfflineDownloadStatus::paused, 0, 0, 0, "Fără rețea"),
       {},
       0,
       "Fără rețea",
       false,
       true},
      {"failed",
       item(OfflineDownloadStatus::failed, 30, 300, 1000, "Server"),
       {},
       30,
       "Eșuat — poți relua",
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = OfflineDownloadTexts::progress(c.item, c.live);
    EXPECT_TRUE(d.shown);
    EXPECT_DOUBLE_EQ(d.percent, c.percent);
    EXPECT_EQ(d.status, QString::fromUtf8(c.status));
    EXPECT_EQ(d.canPause, c.pause);
    EXPECT_EQ(d.canResume, c.resume);
  }
  // Both figures are rounded to whole KB: 500 bytes is 0.49 KB and becomes 0, 1000 bytes is 0.98
  // KB and becomes 1.
  const auto half =
      OfflineDownloadTexts::progress(item(OfflineDownloadStatus::downloading), live(500, 1000));
  EXPECT_EQ(OfflineDownloadTexts::size(half.bytesSoFar, 2) + " / " +
                OfflineDownloadTexts::size(half.bytesTotal, 2),
            QStringLiteral("0 KB / 1 KB"));
  // A completed job has no progress controls at all, unlike every status in the table above.
  EXPECT_FALSE(OfflineDownloadTexts::progress(item(OfflineDownloadStatus::completed), {}).shown);
}

// Only the middle dot separates the series name. A title made without one, such as "S01E02 —
// Pilot", comes back whole, and with two dots the first decides.
TEST(OfflineDownloadTexts, TheSeriesNameIsTheTitleBeforeTheFirstSeparator) {
  EXPECT_EQ(OfflineDownloadTexts::seriesNameOf(QString::fromUtf8("Serial · S01E02")), "Serial");
  EXPECT_EQ(OfflineDownloadTexts::seriesNameOf(QString::fromUtf8("S01E02 — Pilot")),
            QString::fromUtf8("S01E02 — Pilot"));
  EXPECT_EQ(OfflineDownloadTexts::seriesNameOf(QString::fromUtf8("A · B · S01E02")), "A");
}

}  // namespace
