#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "test_panel.h"
#include "tls_identity.h"

namespace tarvio::test_panel {

// One station as the directory panel serves it. `hls` is written as given (JSON text: 1, "1",
// true, 0…).
struct DirectoryStation {
  std::string uuid;
  std::string name;
  std::string url;
  std::string urlResolved;
  std::string tags;
  std::string countrycode;
  std::string country;
  std::string codec;
  std::int64_t bitrate = 0;
  std::int64_t votes = 0;
  std::string hls = "0";
  bool hasExtendedInfo = false;
  std::string favicon;  // a "/pictures/…" path names the answering mirror's own picture

  std::string toJson() const;
};

// A loopback stand-in of the public radio directory: six mirrors on 127.0.0.2 to 127.0.0.7, all
// on one port, so that mirror bases (scheme and host alone) tell them apart; a client reaches
// them by putting port() on the address. Each mirror is a TestPanel (its own faults, request log,
// hangs and huge bodies) serving the same catalogue, over https with the panel's identity (which
// names those addresses) unless made plain. Routes: /json/servers, /json/countries, /json/tags,
// /json/stations/topvote/<n>, /json/stations/bycountrycodeexact/<CC>, /json/stations/search
// (name | tag | tagExact | has_extended_info, order=votes, reverse, limit), /json/url/<uuid>.
// Setters are thread-safe.
class RadioDirectoryPanel {
 public:
  static constexpr int kMirrors = 6;

  explicit RadioDirectoryPanel(bool https = true);
  ~RadioDirectoryPanel();

  // Starts every mirror; a mirror stopped later is a dead one (nothing listens on its address).
  void start();
  void stop();
  int port() const { return m_port; }
  // "127.0.0.<2 + i>" and its base as a client writes it ("https://127.0.0.2", no port).
  static std::string host(int i);
  std::string base(int i) const;
  TestPanel& mirror(int i) { return *m_mirrors.at(static_cast<std::size_t>(i)); }
  // One identity per process: clients trust it once, and two certificates of one name would
  // make each other's chains fail.
  static const TlsIdentity& tls();
  // Makes this process's clients accept the mirrors' certificate (once).
  static void trustInThisProcess();

  // The /json/servers answer; by default the six mirrors' host names.
  void setServerList(std::string json);
  // The catalogue every mirror serves.
  void setStations(std::vector<DirectoryStation> stations);
  void setCountriesJson(std::string json);
  void setTagsJson(std::string json);
  std::vector<DirectoryStation> stations() const;
  // The station search given `key=value` (its first key, "name", "tag", "tagExact"…) answers
  // these stations instead of searching the catalogue.
  void setSearchAnswer(const std::string& key, const std::string& value,
                       std::vector<DirectoryStation> stations);

  // Requests to one path over every mirror, with the mirror's index.
  std::vector<std::pair<int, RecordedRequest>> requests(const std::string& path) const;
  int requestCount(const std::string& path) const;
  // Every directory request (not the server list), in the order of the mirrors then arrival.
  int stationRequestCount() const;
  void clearRequests();

  // The catalogue made by default: ~250 countries (lower-case, zero-count and empty codes among
  // them, "RO" first by count), 300 tags with "manele" and "Manele", stations over every codec
  // and bitrate band edge and each form of the hls flag, one with a blank url_resolved beside a
  // padded url, each with a pattern picture as its favicon.
  static std::vector<DirectoryStation> defaultStations();
  static std::string defaultCountriesJson();
  static std::string defaultTagsJson();

 private:
  struct Catalogue {
    std::mutex mutex;
    std::string servers;
    std::vector<DirectoryStation> stations;
    std::string countries;
    std::string tags;
    std::map<std::string, std::vector<DirectoryStation>> searchAnswers;  // "key=value"
  };
  void installRoutes(TestPanel& mirror);

  bool m_https;
  std::vector<std::unique_ptr<TestPanel>> m_mirrors;
  std::shared_ptr<Catalogue> m_catalogue = std::make_shared<Catalogue>();
  int m_port = 0;
};

}  // namespace tarvio::test_panel
