/*
 * Keeps a JSON file per account: write serialises a response into it and read parses it back, both
 * taking the path from fileFor. Failures are logged and swallowed, while a missing file or a root
 * that is no object gives nullopt without a log line.
 */
#include "data/local/top_content_cache_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/operator_log.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

namespace tarvio::data {

QString TopContentCacheStore::userFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

TopContentCacheStore::TopContentCacheStore(QString folder) : m_folder(std::move(folder)) {}

QString TopContentCacheStore::fileFor(std::int64_t accountId) const {
  return QDir(m_folder).filePath(QStringLiteral("top_content_%1.json").arg(accountId));
}

QCoro::Task<void> TopContentCacheStore::write(std::int64_t accountId, TopContentResponse response) {
  const QString path = fileFor(accountId);
  if (!QDir().mkpath(m_folder)) {
    qCWarning(lcTopContent).noquote() << "cannot make the top content folder" << m_folder;
    co_return;
  }
  const std::string json = response.toJson();
  QSaveFile file(path);
  // The steps run in order and stop at the first failure. QSaveFile fills a temporary file that
  // only commit moves to the path, so a short write, say 100 of 300 bytes, never reaches the old
  // file.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(json.data(), static_cast<qint64>(json.size())) !=
          static_cast<qint64>(json.size()) ||
      !file.commit()) {
    qCWarning(lcTopContent).noquote() << "top content not written to" << path << file.errorString();
  }
  co_return;
}

QCoro::Task<std::optional<TopContentResponse>> TopContentCacheStore::read(std::int64_t accountId) {
  QFile file(fileFor(accountId));
  if (!file.exists()) co_return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcTopContent).noquote() << "top content file unreadable" << file.fileName();
    co_return std::nullopt;
  }
  const QByteArray text = file.readAll();
  try {
    const auto doc =
        support::json::Document::parse(std::string_view(text.constData(), text.size()));
    if (!doc.root().isObject()) co_return std::nullopt;
    // Converted inside the try, so a JsonError thrown for a field of the wrong kind ends as
    // nullopt too, just like text that does not parse.
    co_return TopContentResponse::fromJson(doc.root());
  } catch (const support::json::JsonError& e) {
    qCWarning(lcTopContent).noquote() << "top content file unusable:" << e.what();
    co_return std::nullopt;
  }
}

}  // namespace tarvio::data
