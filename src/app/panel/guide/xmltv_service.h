#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include <QString>

#include "panel/guide/xmltv_listings.h"
#include "panel/guide/xmltv_load_error.h"
#include "panel/guide/xmltv_parser.h"
#include "support/http/http_client.h"

namespace tarvio::panel {

struct XmltvServiceOptions {
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds receiveTimeout{60000};
  // The whole download, however steadily it trickles in.
  std::chrono::milliseconds downloadDeadline{std::chrono::minutes(10)};
  XmltvLimits limits{};
};

// Loads an XMLTV guide from an address or a local file and reads it into programmes by channel
// id (see XmltvParser). The document is parsed on a worker thread and never kept: every load
// reads and parses the whole source again. Each load carries the service's generation; after
// supersedePendingLoads() the loads then running stop and fail with XmltvFailure::superseded,
// so a stale guide never comes back. UI thread only (the parse itself runs off the loop).
class XmltvService {
 public:
  using Listings = std::shared_ptr<const XmltvListings>;

  // Its own HTTP client (connect 15 s, receive 60 s); neither the chosen User-Agent nor the
  // client factory's interceptors apply to it.
  explicit XmltvService(XmltvServiceOptions options = {});
  ~XmltvService();
  XmltvService(const XmltvService&) = delete;
  XmltvService& operator=(const XmltvService&) = delete;

  // GET with "Cache-Control: no-cache" and "Pragma: no-cache". Throws XmltvLoadError (badSource
  // for anything but an http or https address, tooLarge, badGzip, notXml, notXmltv, superseded)
  // and support::http::HttpError for transport failures and error statuses; a download still
  // running at the deadline fails as a receive time-out.
  QCoro::Task<Listings> loadFromUrl(std::string url);
  // No file at the path gives empty listings; a path that is not a regular file fails with
  // badSource, a read error with readFailed; otherwise as loadFromUrl.
  QCoro::Task<Listings> loadFromFile(std::string path);

  void supersedePendingLoads();

  // The parse of a whole document in memory, or of a file read in pieces. Pure; any thread.
  static XmltvListings parseBytes(std::string_view bytes, XmltvLimits limits = {},
                                  const std::function<bool()>& cancelled = {});
  static XmltvListings parseFile(const QString& path, XmltvLimits limits = {},
                                 const std::function<bool()>& cancelled = {});

 private:
  using Generation = std::shared_ptr<std::atomic<std::uint64_t>>;
  using Parse = std::function<XmltvListings(const std::function<bool()>& cancelled)>;

  // The body of the answer to the request, bounded by the limits; superseded when the generation
  // moves meanwhile.
  QCoro::Task<QByteArray> download(support::http::HttpRequest request, std::uint64_t generation);
  // Runs the parse on a worker; fails with superseded when the generation moved meanwhile.
  QCoro::Task<Listings> parseOffLoop(Parse parse, std::uint64_t generation);

  XmltvLimits m_limits;
  std::chrono::milliseconds m_downloadDeadline;
  std::unique_ptr<support::http::HttpClient> m_client;
  Generation m_generation = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace tarvio::panel
