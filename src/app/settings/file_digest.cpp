/*
 * Hashes a file with OpenSSL in pieces, so memory use stays the same for any file size; the worker
 * variant runs the same function off the UI loop.
 */
#include "settings/file_digest.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QFile>

#include "support/coro/off_loop.h"

namespace tarvio::settings {

std::string sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // OpenSSL's digest uses the processor's SHA instructions: several times Qt's own on an
  // installer of hundreds of megabytes.
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const qint64 read = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
    // A read error must not end the loop like the end of the file does, or the digest of a partial
    // file would be returned as if it were whole. An empty file is no error: it gets the digest of
    // zero bytes.
    if (read < 0) return {};
    if (read == 0) break;
    if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(read)) != 1) {
      return {};
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length))
      .toHex()
      .toStdString();
}

QCoro::Task<std::string> sha256OfFileOnWorker(QString path) {
  // The lambda owns the path, so the work does not depend on the caller's string.
  auto digest = support::offLoop([path = std::move(path)] { return sha256OfFile(path); });
  co_return co_await std::move(digest);
}

}  // namespace tarvio::settings
