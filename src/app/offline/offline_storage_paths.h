#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "data/options/offline_content_type.h"

namespace tarvio::offline {

struct OfflineDownloadItem;

// The parts of a job that name its file.
struct OfflineRelPathParts {
  std::int64_t contentId = 0;
  std::optional<std::int64_t> episodeNumber{};
  std::string extension{};
  std::optional<std::int64_t> seasonNumber{};
  std::optional<std::int64_t> seriesId{};
};

// Where downloaded media lives: <documents>/offline/<account id>/vod/<id>.<ext> for a movie and
// .../series/<series id>/s<season>e<episode>.<ext> for an episode; relative paths use "/". A job's
// bytes go to "<final>.part" while it runs, with what it knows of the server's file beside it
// in "<final>.part.meta". `documents` empty means the platform's documents folder (tests and
// tools pass a folder of their own).
class OfflineStoragePaths {
 public:
  static QString documentsFolder();
  static QString accountRoot(std::int64_t accountId, const QString& documents = {});
  static QString absolutePath(std::int64_t accountId, std::string_view relPath,
                              const QString& documents = {});

  // The extension as it names a file: every "." removed; "mp4" unless what is left is 1 to 8
  // ASCII letters or digits (an extension is outside input: it never reaches a folder).
  static std::string fileExtension(std::string_view extension);

  static std::string relPathFor(data::OfflineContentType type, const OfflineRelPathParts& parts);
  static std::string relPathForVod(std::int64_t contentId, std::string_view extension);
  // A missing number is 0; the content id is not part of the path.
  static std::string relPathForEpisode(std::optional<std::int64_t> episodeNumber,
                                       std::string_view extension,
                                       std::optional<std::int64_t> seasonNumber,
                                       std::optional<std::int64_t> seriesId);
  // The path the job's own fields give (its stored extension, "mp4" when none).
  static std::string relPathForItem(const OfflineDownloadItem& item);
  // "-<content id>" before the extension: the path of a job whose plain path another job holds.
  static std::string withContentId(std::string_view relPath, std::int64_t contentId);

  static QString workPath(const QString& finalPath) { return finalPath + ".part"; }
  static QString metaPath(const QString& finalPath) { return finalPath + ".part.meta"; }

  // True when `path`, made absolute and clean, lies inside `root` (not the root itself).
  static bool liesUnder(const QString& path, const QString& root);
};

}  // namespace tarvio::offline
