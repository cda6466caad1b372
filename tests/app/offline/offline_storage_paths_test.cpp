/*
 * Checks how saved titles are mapped to file paths, by comparing strings without touching a
 * database or starting a download. An extension is first reduced to a harmless form, then put into
 * a path relative to the account's root, and that path is joined to the documents folder. The last
 * test covers the names of the partial files and the check that a path stays inside a root.
 */
#include "offline/offline_storage_paths.h"

#include <string>

#include <gtest/gtest.h>

#include "offline/offline_download_item.h"

using namespace tarvio::offline;
using tarvio::data::OfflineContentType;

TEST(OfflineStoragePaths, ExtensionsNameFilesSafely) {
  struct Case {
    std::string given;
    std::string want;
  };
  // The expected values follow one rule: dots are dropped, then one to eight ASCII letters or
  // digits are kept with their case, and anything else becomes mp4. So "m.k.v" gives mkv, eight
  // digits pass, nine do not, and a slash, colon, space or line break gives mp4.
  const Case cases[] = {
      {".mkv", "mkv"},
      {"m.k.v", "mkv"},
      {"", "mp4"},
      {"...", "mp4"},
      {"MKV", "MKV"},
      {"ts", "ts"},
      {"12345678", "12345678"},
      {"123456789", "mp4"},
      {"../x", "mp4"},
      {"mp4/../../a", "mp4"},
      {"mkv:ads", "mp4"},
      {"mp4?x=1#y", "mp4"},
      {"m p4", "mp4"},
      {"mkv\n", "mp4"},
      {"m\xc3\xa4v", "mp4"},
      {std::string(300, 'a'), "mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(OfflineStoragePaths::fileExtension(c.given), c.want);
    EXPECT_EQ(OfflineStoragePaths::relPathForVod(5, c.given), "vod/5." + c.want);
  }
}

TEST(OfflineStoragePaths, EpisodesByNumbersNotByContentId) {
  // The arguments run episode, extension, season, series, so 2 and 1 come out as s1e2 in folder
  // 77.
  EXPECT_EQ(OfflineStoragePaths::relPathForEpisode(2, "mkv", 1, 77), "series/77/s1e2.mkv");
  // Each missing number counts as 0.
  EXPECT_EQ(OfflineStoragePaths::relPathForEpisode(std::nullopt, "", std::nullopt, std::nullopt),
            "series/0/s0e0.mp4");
  EXPECT_EQ(OfflineStoragePaths::relPathFor(OfflineContentType::seriesEpisode, {.contentId = 900,
                                                                                .episodeNumber = 10,
                                                                                .extension = ".avi",
                                                                                .seasonNumber = 3,
                                                                                .seriesId = 5}),
            "series/5/s3e10.avi");
  EXPECT_EQ(OfflineStoragePaths::relPathFor(OfflineContentType::vod,
                                            {.contentId = 900, .extension = "avi"}),
            "vod/900.avi");
  OfflineDownloadItem item{.contentId = 3, .containerExtension = std::nullopt};
  EXPECT_EQ(OfflineStoragePaths::relPathForItem(item), "vod/3.mp4");
  // The id goes before the extension, which keeps apart two episodes that both lack numbers and
  // would share s0e0.mp4.
  EXPECT_EQ(OfflineStoragePaths::withContentId("series/0/s0e0.mp4", 91), "series/0/s0e0-91.mp4");
}

TEST(OfflineStoragePaths, LayoutUnderTheDocumentsFolder) {
  EXPECT_EQ(OfflineStoragePaths::accountRoot(4, "/d"), "/d/offline/4");
  EXPECT_EQ(OfflineStoragePaths::absolutePath(4, "vod/1.mp4", "/d"), "/d/offline/4/vod/1.mp4");
  EXPECT_EQ(OfflineStoragePaths::workPath("/d/a.mp4"), "/d/a.mp4.part");
  EXPECT_EQ(OfflineStoragePaths::metaPath("/d/a.mp4"), "/d/a.mp4.part.meta");
  EXPECT_TRUE(OfflineStoragePaths::liesUnder("/d/offline/4/vod/1.mp4", "/d/offline/4"));
  // A plain prefix test would accept this path and the next: ".." leads out to account 5, and
  // folder 40 merely begins with the same characters as 4. The root itself doesn't count as under
  // itself.
  EXPECT_FALSE(OfflineStoragePaths::liesUnder("/d/offline/4/../5/x", "/d/offline/4"));
  EXPECT_FALSE(OfflineStoragePaths::liesUnder("/d/offline/40/x", "/d/offline/4"));
  EXPECT_FALSE(OfflineStoragePaths::liesUnder("/d/offline/4", "/d/offline/4"));
  EXPECT_FALSE(OfflineStoragePaths::documentsFolder().isEmpty());
}
