#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace tarvio::offline {

// What a work file's first answer told of the server's file, kept beside it ("<final>.part.meta")
// so a later transfer resumes only the same file of the same job: the validator a ranged request
// sends as If-Range (the ETag, else Last-Modified), the total size, and the job id.
struct OfflineWorkFileMeta {
  std::int64_t jobId = 0;
  std::optional<std::string> validator{};
  std::optional<std::int64_t> total{};

  // None when the file is missing or not ours.
  static std::optional<OfflineWorkFileMeta> read(const QString& path);
  // Throws support::FileSystemError when the file cannot be written.
  void write(const QString& path) const;

  bool operator==(const OfflineWorkFileMeta&) const = default;
};

}  // namespace tarvio::offline
