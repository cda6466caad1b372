/*
 * Builds download paths in two layers: relative ones as std::string from a job's numbers and its
 * filtered extension, absolute ones as QString below a root per account. The movie and the episode
 * builder both end in fileName(), which is where the extension is filtered. withContentId() edits
 * a finished relative path, and liesUnder() compares cleaned path text without resolving symbolic
 * links.
 */
#include "offline/offline_storage_paths.h"

#include <algorithm>
#include <initializer_list>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "offline/offline_download_item.h"

namespace tarvio::offline {

namespace {

constexpr std::size_t kMaxExtensionLength = 8;

// std::isalnum depends on the locale and is undefined for a negative char, which a UTF-8 byte can
// be; these ranges take ASCII only.
bool isAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Paths are appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const auto part : parts) out.append(part);
  return out;
}

std::string fileName(std::string_view stem, std::string_view extension) {
  return joined({stem, ".", OfflineStoragePaths::fileExtension(extension)});
}

}  // namespace

QString OfflineStoragePaths::documentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString OfflineStoragePaths::accountRoot(std::int64_t accountId, const QString& documents) {
  const QString base = documents.isEmpty() ? documentsFolder() : documents;
  return QDir(base).filePath("offline/" + QString::number(accountId));
}

QString OfflineStoragePaths::absolutePath(std::int64_t accountId, std::string_view relPath,
                                          const QString& documents) {
  // The relative path must have no leading "/" and no ".." steps: QDir::filePath() returns an
  // absolute name unchanged and does not fold "..".
  return QDir(accountRoot(accountId, documents))
      .filePath(QString::fromUtf8(relPath.data(), static_cast<qsizetype>(relPath.size())));
}

// For example ".mkv" gives "mkv" and "tar.gz" gives "targz", while "mp4?x=1" falls back to "mp4"
// because of the "?" and "=".
std::string OfflineStoragePaths::fileExtension(std::string_view extension) {
  std::string out;
  for (const char c : extension) {
    if (c != '.') out += c;
  }
  // The test for empty has to be explicit, since all_of is true for an empty range and the file
  // name would then end in a bare dot.
  const bool plain = !out.empty() && out.size() <= kMaxExtensionLength &&
                     std::all_of(out.begin(), out.end(), isAsciiAlphanumeric);
  return plain ? out : "mp4";
}

std::string OfflineStoragePaths::relPathFor(data::OfflineContentType type,
                                            const OfflineRelPathParts& parts) {
  if (type == data::OfflineContentType::vod) return relPathForVod(parts.contentId, parts.extension);
  return relPathForEpisode(parts.episodeNumber, parts.extension, parts.seasonNumber,
                           parts.seriesId);
}

std::string OfflineStoragePaths::relPathForVod(std::int64_t contentId, std::string_view extension) {
  return joined({"vod/", fileName(std::to_string(contentId), extension)});
}

// Series 12, season 2, episode 5 with "mkv" gives "series/12/s2e5.mkv". Episodes of one series
// that lack both numbers share the stem "s0e0", so the path alone does not identify a job.
std::string OfflineStoragePaths::relPathForEpisode(std::optional<std::int64_t> episodeNumber,
                                                   std::string_view extension,
                                                   std::optional<std::int64_t> seasonNumber,
                                                   std::optional<std::int64_t> seriesId) {
  const std::string stem = joined({"s", std::to_string(seasonNumber.value_or(0)), "e",
                                   std::to_string(episodeNumber.value_or(0))});
  return joined({"series/", std::to_string(seriesId.value_or(0)), "/", fileName(stem, extension)});
}

std::string OfflineStoragePaths::relPathForItem(const OfflineDownloadItem& item) {
  return relPathFor(item.contentType, {.contentId = item.contentId,
                                       .episodeNumber = item.episodeNumber,
                                       .extension = item.containerExtension.value_or("mp4"),
                                       .seasonNumber = item.seasonNumber,
                                       .seriesId = item.seriesId});
}

// With content id 42, "series/12/s0e0.mp4" becomes "series/12/s0e0-42.mp4".
std::string OfflineStoragePaths::withContentId(std::string_view relPath, std::int64_t contentId) {
  const std::size_t slash = relPath.rfind('/');
  const std::size_t dot = relPath.rfind('.');
  const std::string suffix = joined({"-", std::to_string(contentId)});
  std::string out(relPath);
  // A dot before the last slash belongs to a folder, not to an extension: "a.b/c" becomes
  // "a.b/c-42", with the folder name left whole.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return out + suffix;
  }
  out.insert(dot, suffix);
  return out;
}

bool OfflineStoragePaths::liesUnder(const QString& path, const QString& root) {
  // Both sides are cleaned before the comparison, so with root "/d/1" the path "/d/1/../2/x"
  // becomes "/d/2/x" and is refused.
  const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
  const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The added "/" keeps a sibling such as "/d/12/x" from passing as inside "/d/1".
  return cleanPath.startsWith(cleanRoot + "/") && cleanPath.size() > cleanRoot.size() + 1;
}

}  // namespace tarvio::offline
