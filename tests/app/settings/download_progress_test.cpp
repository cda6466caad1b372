/*
 * Checks the percentage, completion and byte formatting of a download against fixed values.
 */
#include "settings/download_progress.h"

#include <gtest/gtest.h>

using tarvio::settings::DownloadProgress;
using tarvio::settings::formatBytes;

TEST(DownloadProgress, PercentRoundsHalvesAwayFromZero) {
  struct Case {
    std::int64_t received;
    std::int64_t total;
    int percent;
  };
  // A total of zero or less gives 0 percent; 1 of 8 is 12.5 and rounds to 13, while 1 of 201 falls
  // just under 0.5 and gives 0.
  const Case cases[] = {{0, 0, 0},   {50, -1, 0}, {1, 8, 13},      {1, 200, 1},
                        {1, 201, 0}, {3, 3, 100}, {199, 200, 100}, {5, 1000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.received) + "/" + std::to_string(c.total));
    EXPECT_EQ((DownloadProgress{c.received, c.total}.percent()), c.percent);
  }
  EXPECT_TRUE((DownloadProgress{10, 10}.isComplete()));
  EXPECT_FALSE((DownloadProgress{10, 0}.isComplete()));
  EXPECT_FALSE((DownloadProgress{9, 10}.isComplete()));
}

TEST(DownloadProgress, FormatsBytesKilobytesAndMegabytes) {
  EXPECT_EQ(formatBytes(0), "0 B");
  EXPECT_EQ(formatBytes(-1), "-1 B");
  EXPECT_EQ(formatBytes(512), "512 B");
  EXPECT_EQ(formatBytes(1023), "1023 B");
  EXPECT_EQ(formatBytes(1024), "1.0 KB");
  EXPECT_EQ(formatBytes(1536), "1.5 KB");
  // The unit is picked before rounding, so one byte short of a megabyte stays in KB and rounds up
  // to 1024.0.
  EXPECT_EQ(formatBytes(1048575), "1024.0 KB");
  EXPECT_EQ(formatBytes(1048576), "1.0 MB");
  EXPECT_EQ(formatBytes(12'897'485), "12.3 MB");
}
