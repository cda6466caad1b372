#pragma once

#include <string>

#include <QCoro/QCoroTask>

#include <QString>

namespace tarvio::settings {

// The SHA-256 of a file as 64 lower-case hexadecimal digits, read as a stream; "" when the file
// cannot be read. Blocks: for small files or a worker thread.
std::string sha256OfFile(const QString& path);
// The same on a pool thread, so the UI loop stays free.
QCoro::Task<std::string> sha256OfFileOnWorker(QString path);
// A file's digest matches the expected one; an unreadable file ("") never does.
inline bool digestMatches(const std::string& computed, const std::string& expected) {
  return !computed.empty() && computed == expected;
}

}  // namespace tarvio::settings
