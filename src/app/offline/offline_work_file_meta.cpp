/*
 * Stores what is known of a partial download as a small JSON object in which "job" is required and
 * "validator" and "total" are optional. Reading answers nullopt for a record it cannot use, while
 * writing throws on failure.
 */
#include "offline/offline_work_file_meta.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "support/errors/file_system_error.h"

namespace tarvio::offline {

namespace {

constexpr qint64 kMaxMetaBytes = 16 * 1024;

}  // namespace

std::optional<OfflineWorkFileMeta> OfflineWorkFileMeta::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A longer file is cut at 16384 bytes; an object cut short does not parse, so it counts as no
  // record.
  const QByteArray text = file.read(kMaxMetaBytes);
  const QJsonDocument doc = QJsonDocument::fromJson(text);
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject object = doc.object();
  const QJsonValue job = object.value("job");
  if (!job.isDouble()) return std::nullopt;
  OfflineWorkFileMeta meta;
  meta.jobId = job.toInteger();
  // An optional field of the wrong type is left unset instead of discarding the whole record.
  if (object.value("validator").isString()) {
    meta.validator = object.value("validator").toString().toStdString();
  }
  if (object.value("total").isDouble()) meta.total = object.value("total").toInteger();
  return meta;
}

void OfflineWorkFileMeta::write(const QString& path) const {
  QJsonObject object{{"job", static_cast<qint64>(jobId)}};
  if (validator) object.insert("validator", QString::fromStdString(*validator));
  if (total) object.insert("total", static_cast<qint64>(*total));
  // QSaveFile replaces the target only in commit(), so a failed write leaves the previous record
  // intact.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
    throw support::FileSystemError(support::FileSystemFailure::other,
                                   "cannot write the offline work file's record");
  }
}

}  // namespace tarvio::offline
