#include "settings/file_digest.h"

#include <QCoro/QCoroFuture>

#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent>

namespace tarvio::settings {

std::string sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex().toStdString();
}

QCoro::Task<std::string> sha256OfFileOnWorker(QString path) {
  QFuture<std::string> digest = QtConcurrent::run([path] { return sha256OfFile(path); });
  co_return co_await digest;
}

}  // namespace tarvio::settings
