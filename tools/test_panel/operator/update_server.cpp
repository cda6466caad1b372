/*
 * Serves test-set JSON files and generated packages from one download route on a TLS TestPanel.
 * For a package only its size and delivery are stored; its bytes are made again from the name and
 * piece index whenever they are needed. addPackage, packageBytes and serve all cut a package at
 * the same piece borders, which is what makes the digest, the comparison bytes and the download
 * agree. The mutex guards both maps and is released before package bytes are made or sent.
 */
#include "update_server.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvio::test_panel {

namespace {

// Part of what defines a package's bytes: another piece size moves the borders where the generator
// is seeded anew, so all users must share this one.
constexpr std::size_t kPiece = 64 * 1024;

// Piece `index` of a package: bytes drawn from a generator seeded by the name and the index, so
// any piece can be made on its own.
void fillPiece(const std::string& name, std::size_t index, std::size_t length, std::string& out) {
  out.resize(length);
  // std::hash is only sure to repeat within one run of the program, so take a digest from
  // addPackage rather than writing it into a test.
  std::uint64_t seed = std::hash<std::string>{}(name) ^ (index * 0x9E3779B97F4A7C15ULL);
  // Bytes are drawn in order, so a shorter piece equals the start of the full one; a download cut
  // off inside a piece still matches the package up to there.
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    out[i] = static_cast<char>(seed >> 56);
  }
}

}  // namespace

UpdateServer::UpdateServer(const TlsIdentity& tls) : m_panel(tls) {
  m_panel.addRoute(
      "GET", "/downloads/.*",
      [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
}

// The route's handler uses the mutex and maps, which are destroyed before m_panel, so the server
// is stopped first.
UpdateServer::~UpdateServer() { stop(); }

void UpdateServer::start() { m_panel.start(); }
void UpdateServer::stop() { m_panel.stop(); }
std::string UpdateServer::baseUrl() const { return m_panel.baseUrl(); }

std::string UpdateServer::pathOf(const std::string& name) { return "/downloads/" + name; }
std::string UpdateServer::urlOf(const std::string& name) const { return baseUrl() + pathOf(name); }

void UpdateServer::setFile(const std::string& name, std::string body) {
  std::lock_guard lock(m_mutex);
  m_files[name] = std::move(body);
}

void UpdateServer::removeFile(const std::string& name) {
  std::lock_guard lock(m_mutex);
  m_files.erase(name);
  m_packages.erase(name);
}

std::string UpdateServer::packageBytes(const std::string& name, std::int64_t size) {
  std::string bytes;
  std::string piece;
  const auto total = static_cast<std::size_t>(size);
  // A size of 150,000 gives pieces of 65,536, 65,536 and 18,928 bytes.
  for (std::size_t offset = 0; offset < total; offset += kPiece) {
    fillPiece(name, offset / kPiece, std::min(kPiece, total - offset), piece);
    bytes += piece;
  }
  return bytes;
}

std::string UpdateServer::addPackage(const std::string& name, std::int64_t size,
                                     Delivery delivery) {
  // The digest covers the full size even when the delivery is truncated, so a half-sent file does
  // not match it.
  QCryptographicHash hash(QCryptographicHash::Sha256);
  std::string piece;
  const auto total = static_cast<std::size_t>(size);
  for (std::size_t offset = 0; offset < total; offset += kPiece) {
    fillPiece(name, offset / kPiece, std::min(kPiece, total - offset), piece);
    hash.addData(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
  }
  {
    // Locked only for the insert, so other requests are answered while a large package is hashed;
    // the package can be fetched once its digest is complete.
    std::lock_guard lock(m_mutex);
    m_packages[name] = Package{size, delivery};
  }
  return hash.result().toHex().toStdString();
}

std::string UpdateServer::manifest(const std::string& version,
                                   const std::optional<std::string>& exe,
                                   const std::optional<std::string>& sha256,
                                   const std::string& extraKeys) {
  QJsonObject o{{"version", QString::fromStdString(version)}, {"changelog", "Noutăți"}};
  if (exe) o.insert("exe", QString::fromStdString(*exe));
  if (sha256) o.insert("sha256", QString::fromStdString(*sha256));
  std::string text = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
  // Goes in just before the closing brace, so extraKeys must be bare members such as "b":2,
  // without a leading comma; the object is never empty, so the added comma is right.
  if (!extraKeys.empty()) text.insert(text.size() - 1, "," + extraKeys);
  return text;
}

std::vector<RecordedRequest> UpdateServer::requests(const std::string& name) const {
  return m_panel.requests(pathOf(name));
}

void UpdateServer::serve(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.path.substr(std::string_view("/downloads/").size());
  std::optional<Package> package;
  {
    std::lock_guard lock(m_mutex);
    // Files are looked up first, so a file hides a package of the same name.
    if (const auto it = m_files.find(name); it != m_files.end()) {
      res.status = 200;
      res.set_content(it->second, "application/json");
      return;
    }
    if (const auto it = m_packages.find(name); it != m_packages.end()) package = it->second;
  }
  if (!package) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  const auto total = static_cast<std::size_t>(package->size);
  // With truncate, 150,000 bytes are announced but 75,000 sent: a piece of 65,536 and then 9,464.
  const std::size_t sent = package->delivery.truncate ? total / 2 : total;
  // Each call writes the rest of the piece the offset falls in, so pieces stay whole.
  auto write = [name, sent](std::size_t offset, httplib::DataSink& sink) {
    // Returning false makes httplib give up the answer and close the connection, which leaves an
    // announced length unfulfilled.
    if (offset >= sent) return false;
    std::string piece;
    const std::size_t index = offset / kPiece;
    fillPiece(name, index, std::min(kPiece, sent - index * kPiece), piece);
    // An offset of 70,000 falls in piece 1, so writing starts 4,464 bytes into it.
    const std::size_t from = offset - index * kPiece;
    return sink.write(piece.data() + from, std::min(piece.size(), sent - index * kPiece) - from);
  };
  res.status = 200;
  if (package->delivery.announceLength) {
    res.set_content_provider(total, "application/octet-stream",
                             [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return write(offset, sink);
                             });
  } else {
    res.set_chunked_content_provider("application/octet-stream",
                                     [write, sent](std::size_t offset, httplib::DataSink& sink) {
                                       // Without an announced length, done() ends the chunked body
                                       // properly, so here a truncated package looks like a
                                       // complete but shorter file.
                                       if (offset >= sent) {
                                         sink.done();
                                         return true;
                                       }
                                       return write(offset, sink);
                                     });
  }
}

}  // namespace tarvio::test_panel
