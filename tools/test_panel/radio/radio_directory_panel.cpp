/*
 * Imitates a radio station directory with several HTTP or HTTPS mirrors on neighbouring loopback
 * addresses that share one port. The constructor fills a catalogue with default servers, stations,
 * countries and tags; start() creates the mirrors and gives them the same routes, which read that
 * catalogue under its mutex at request time. The setters change it under the same mutex, so new
 * data shows on all mirrors from the next request. Station answers are copied from the catalogue,
 * filtered, sorted by votes, cut to a limit and written as JSON. The mirrors record the requests,
 * which the counting methods gather.
 */
#include "radio_directory_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "test_pictures.h"

namespace tarvio::test_panel {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Six characters and the terminating zero fit; the branch admits only values below 0x20,
          // so four hex digits are enough.
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which bytes from 0x80 up may
  // be as plain char.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Compares without regard to case, tag by tag in the comma-separated list, with spaces around a
// tag ignored. Against "pop,music" the tag "mus" matches when exact is false and fails when it is
// true.
bool hasTag(const DirectoryStation& s, const std::string& tag, bool exact) {
  const std::string wanted = lower(tag);
  std::size_t start = 0;
  const std::string tags = lower(s.tags);
  while (start <= tags.size()) {
    // After the last tag find() gives npos, which min() turns into the end of the text; start then
    // becomes size + 1 and the loop ends.
    const std::size_t comma = std::min(tags.find(',', start), tags.size());
    std::string piece = tags.substr(start, comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.erase(piece.begin());
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    if (exact ? piece == wanted : piece.find(wanted) != std::string::npos) return true;
    start = comma + 1;
  }
  return false;
}

// A favicon given as a path ("/pictures/…") is served by the answering mirror itself.
std::string listJson(std::vector<DirectoryStation> stations, const std::string& base = {}) {
  std::string out = "[";
  for (auto& s : stations) {
    // More than the opening bracket means that a station has been written already.
    if (out.size() > 1) out += ",";
    // The list was passed by value, so this rewrite does not reach the catalogue, and another
    // mirror can put its own address in front.
    if (s.favicon.starts_with("/")) s.favicon = base + s.favicon;
    out += s.toJson();
  }
  return out + "]";
}

void sendJson(httplib::Response& res, std::string body) {
  res.status = 200;
  res.set_content(std::move(body), "application/json");
}

std::vector<DirectoryStation> byVotes(std::vector<DirectoryStation> stations, std::size_t limit) {
  // A stable sort keeps stations with equal votes in catalogue order, so answers are repeatable.
  // The cut comes after it, so the top stations are the ones kept.
  std::stable_sort(stations.begin(), stations.end(),
                   [](const auto& a, const auto& b) { return a.votes > b.votes; });
  if (stations.size() > limit) stations.resize(limit);
  return stations;
}

// An absent or unreadable limit gives the fallback. std::stoul reads leading digits, so "12abc"
// counts as 12.
std::size_t limitOf(const httplib::Request& req, std::size_t fallback) {
  if (!req.has_param("limit")) return fallback;
  try {
    return static_cast<std::size_t>(std::stoul(req.get_param_value("limit")));
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

// hls goes in without quoting, so it must be valid JSON by itself: 1, true and "1" with its quotes
// all give different types for the same field. uuid is also joined raw into changeuuid and must
// need no escaping.
std::string DirectoryStation::toJson() const {
  return "{\"changeuuid\":\"c-" + uuid + "\",\"stationuuid\":" + quoted(uuid) +
         ",\"name\":" + quoted(name) + ",\"url\":" + quoted(url) +
         ",\"url_resolved\":" + quoted(urlResolved) +
         ",\"homepage\":\"\",\"favicon\":" + quoted(favicon) + ",\"tags\":" + quoted(tags) +
         ",\"country\":" + quoted(country) + ",\"countrycode\":" + quoted(countrycode) +
         ",\"state\":\"\",\"language\":\"\"" + ",\"votes\":" + std::to_string(votes) +
         ",\"codec\":" + quoted(codec) + ",\"bitrate\":" + std::to_string(bitrate) +
         ",\"hls\":" + hls + ",\"lastcheckok\":1,\"clickcount\":3,\"has_extended_info\":" +
         (hasExtendedInfo ? "true" : "false") + "}";
}

RadioDirectoryPanel::RadioDirectoryPanel(bool https) : m_https(https) {
  std::string servers = "[";
  for (int i = 0; i < kMirrors; ++i) {
    if (i > 0) servers += ",";
    // The address serves as the name too, and no port is given; start() puts all mirrors on the
    // same one.
    servers += "{\"ip\":" + quoted(host(i)) + ",\"name\":" + quoted(host(i)) + "}";
  }
  m_catalogue->servers = servers + "]";
  m_catalogue->stations = defaultStations();
  m_catalogue->countries = defaultCountriesJson();
  m_catalogue->tags = defaultTagsJson();
}

RadioDirectoryPanel::~RadioDirectoryPanel() { stop(); }

const TlsIdentity& RadioDirectoryPanel::tls() {
  // Made on the first call and shared by every panel in the process.
  static const TlsIdentity identity;
  return identity;
}

void RadioDirectoryPanel::trustInThisProcess() {
  // The static's initializer runs once per process, so later calls add no further trust entry.
  static const bool trusted = [] {
    tls().trustInThisProcess();
    return true;
  }();
  (void)trusted;
}

std::string RadioDirectoryPanel::host(int i) { return "127.0.0." + std::to_string(2 + i); }

std::string RadioDirectoryPanel::base(int i) const {
  return (m_https ? "https://" : "http://") + host(i);
}

void RadioDirectoryPanel::start() {
  // One port free on every mirror address: the first mirror picks it, the others follow; a
  // clash on another address starts over.
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Drops the mirrors of a failed attempt before new ones are made, so they do not hold on to
    // their addresses.
    m_mirrors.clear();
    try {
      for (int i = 0; i < kMirrors; ++i) {
        auto mirror = m_https ? std::make_unique<TestPanel>(tls()) : std::make_unique<TestPanel>();
        // The routes keep a reference to this mirror. It lives on the heap, so moving the pointer
        // into m_mirrors below leaves that reference valid.
        installRoutes(*mirror);
        // Port 0 lets the first mirror pick one; the others must get that same port or throw,
        // which leads to a new attempt.
        mirror->start(host(i), i == 0 ? 0 : m_port);
        if (i == 0) m_port = mirror->port();
        m_mirrors.push_back(std::move(mirror));
      }
      return;
    } catch (const std::runtime_error&) {
      continue;
    }
  }
  throw std::runtime_error("radio directory panel: no port free on every mirror address");
}

void RadioDirectoryPanel::stop() {
  // The mirrors stay in m_mirrors, where requests() and the counts go on reading them until the
  // next start().
  for (auto& mirror : m_mirrors) mirror->stop();
}

// The text is sent exactly as given, so it may also be malformed JSON; the countries and tags
// setters work the same way.
void RadioDirectoryPanel::setServerList(std::string json) {
  std::lock_guard lock(m_catalogue->mutex);
  m_catalogue->servers = std::move(json);
}

void RadioDirectoryPanel::setStations(std::vector<DirectoryStation> stations) {
  std::lock_guard lock(m_catalogue->mutex);
  m_catalogue->stations = std::move(stations);
}

void RadioDirectoryPanel::setCountriesJson(std::string json) {
  std::lock_guard lock(m_catalogue->mutex);
  m_catalogue->countries = std::move(json);
}

void RadioDirectoryPanel::setTagsJson(std::string json) {
  std::lock_guard lock(m_catalogue->mutex);
  m_catalogue->tags = std::move(json);
}

void RadioDirectoryPanel::setSearchAnswer(const std::string& key, const std::string& value,
                                          std::vector<DirectoryStation> stations) {
  std::lock_guard lock(m_catalogue->mutex);
  // Searches look at these answers before the catalogue, so setStations() does not affect a pair
  // set here. Setting the same pair again replaces its answer. The key must hold no '=', since the
  // search route splits at the first one.
  m_catalogue->searchAnswers[key + "=" + value] = std::move(stations);
}

std::vector<DirectoryStation> RadioDirectoryPanel::stations() const {
  std::lock_guard lock(m_catalogue->mutex);
  return m_catalogue->stations;
}

// Pairs each request with the index of the mirror that got it. The order is mirror by mirror, not
// the order of arrival across mirrors.
std::vector<std::pair<int, RecordedRequest>> RadioDirectoryPanel::requests(
    const std::string& path) const {
  std::vector<std::pair<int, RecordedRequest>> all;
  for (std::size_t i = 0; i < m_mirrors.size(); ++i) {
    for (auto& r : m_mirrors[i]->requests(path)) all.emplace_back(static_cast<int>(i), r);
  }
  return all;
}

int RadioDirectoryPanel::requestCount(const std::string& path) const {
  return static_cast<int>(requests(path).size());
}

int RadioDirectoryPanel::stationRequestCount() const {
  int n = 0;
  for (const auto& mirror : m_mirrors) {
    // Each comparison adds 0 or 1. Only the server list is left out, so requests for countries,
    // tags and other paths count as well.
    for (const auto& r : mirror->requests()) n += r.path != "/json/servers";
  }
  return n;
}

void RadioDirectoryPanel::clearRequests() {
  for (auto& mirror : m_mirrors) mirror->clearRequests();
}

void RadioDirectoryPanel::installRoutes(TestPanel& mirror) {
  // The handlers hold a copy of this pointer instead of the panel itself, and so share one
  // catalogue across the mirrors.
  const auto catalogue = m_catalogue;
  // Copies the stations under the lock, so that filtering, sorting and writing work on a private
  // list after it is released.
  const auto copyOf = [catalogue] {
    std::lock_guard lock(catalogue->mutex);
    return catalogue->stations;
  };
  mirror.addRoute("GET", "/json/servers", [catalogue](const auto&, httplib::Response& res) {
    std::lock_guard lock(catalogue->mutex);
    sendJson(res, catalogue->servers);
  });
  mirror.addRoute("GET", "/json/countries", [catalogue](const auto&, httplib::Response& res) {
    std::lock_guard lock(catalogue->mutex);
    sendJson(res, catalogue->countries);
  });
  mirror.addRoute("GET", "/json/tags",
                  [catalogue](const httplib::Request& req, httplib::Response& res) {
                    std::lock_guard lock(catalogue->mutex);
                    (void)req;
                    sendJson(res, catalogue->tags);
                  });
  mirror.addRoute("GET", "/json/stations/topvote/[0-9]+",
                  [copyOf, &mirror](const httplib::Request& req, httplib::Response& res) {
                    const auto n = std::stoul(req.path.substr(req.path.rfind('/') + 1));
                    // baseUrl() is asked for at request time because the routes are installed
                    // before the mirror starts and has its port.
                    sendJson(res, listJson(byVotes(copyOf(), n), mirror.baseUrl()));
                  });
  mirror.addRoute("GET", "/json/stations/bycountrycodeexact/[A-Z]+",
                  [copyOf, &mirror](const httplib::Request& req, httplib::Response& res) {
                    const std::string code = req.path.substr(req.path.rfind('/') + 1);
                    auto stations = copyOf();
                    // The comparison is exact, and the route pattern accepts capitals only, so a
                    // station with a lower-case code never shows up here.
                    std::erase_if(stations, [&](const auto& s) { return s.countrycode != code; });
                    sendJson(res, listJson(byVotes(std::move(stations), limitOf(req, 100000)),
                                           mirror.baseUrl()));
                  });
  mirror.addRoute(
      "GET", "/json/stations/search",
      [copyOf, catalogue, &mirror](const httplib::Request& req, httplib::Response& res) {
        {
          std::lock_guard lock(catalogue->mutex);
          // The first stored pair that the request carries wins, whatever other parameters it has.
          // Its stations go out as set: no filter, no sorting by votes and no limit.
          for (const auto& [answerKey, answer] : catalogue->searchAnswers) {
            const auto eq = answerKey.find('=');
            const std::string key = answerKey.substr(0, eq);
            if (req.has_param(key) && req.get_param_value(key) == answerKey.substr(eq + 1)) {
              return sendJson(res, listJson(answer, mirror.baseUrl()));
            }
          }
        }
        auto stations = copyOf();
        // True drops the station, so it must pass every filter the request carries; a search
        // without filters returns the whole catalogue.
        std::erase_if(stations, [&](const DirectoryStation& s) {
          if (req.has_param("name") &&
              lower(s.name).find(lower(req.get_param_value("name"))) == std::string::npos)
            return true;
          if (req.has_param("tag") && !hasTag(s, req.get_param_value("tag"), false)) return true;
          if (req.has_param("tagExact") && !hasTag(s, req.get_param_value("tagExact"), true))
            return true;
          // Only the presence of the parameter counts; its value is not read, so "false" filters
          // just as "true" does.
          return req.has_param("has_extended_info") && !s.hasExtendedInfo;
        });
        sendJson(res,
                 listJson(byVotes(std::move(stations), limitOf(req, 100000)), mirror.baseUrl()));
      });
  // Echoes the last path segment as the station id without looking it up, so an unknown id also
  // gets an ok.
  mirror.addRoute("GET", "/json/url/.+", [](const httplib::Request& req, httplib::Response& res) {
    sendJson(res, "{\"ok\":true,\"message\":\"retrieved station url\",\"stationuuid\":" +
                      quoted(req.path.substr(req.path.rfind('/') + 1)) + "}");
  });
}

// One station for each pair of codec and bitrate: 10 * 14 = 140. The other fields cycle with n, so
// the result is the same on every call. Genres and hls forms both number six and move in step: a
// "pop" station always has hls 0. As n % 3 sets hasExtendedInfo, only "pop" and "news" stations
// have it.
std::vector<DirectoryStation> RadioDirectoryPanel::defaultStations() {
  const std::vector<std::string> codecs{"MP3",    "AAC",  "AAC+", "he-aac", "mpeg",
                                        "MPEG-2", "FLAC", "OGG",  "opus",   ""};
  const std::vector<std::int64_t> bitrates{0,   1,   64,  65,  95,  96,  128,
                                           160, 161, 224, 225, 255, 256, 320};
  const std::vector<std::string> hlsForms{"0", "1", "\"1\"", "true", "\"true\"", "false"};
  const std::vector<std::string> countries{"RO", "DE", "FR", "US", "MD"};
  const std::vector<std::string> genres{"pop", "rock", "jazz", "news", "manele", "dance"};
  std::vector<DirectoryStation> stations;
  int n = 0;
  for (const auto& codec : codecs) {
    for (const auto bitrate : bitrates) {
      // The id is 24 fixed characters and 12 digits, so 36 and the terminating zero fit.
      char uuid[40];
      std::snprintf(uuid, sizeof uuid, "9617a958-0601-11e8-ae97-%012d", n);
      const std::string cc = countries[static_cast<std::size_t>(n) % countries.size()];
      const std::string genre = genres[static_cast<std::size_t>(n) % genres.size()];
      stations.push_back(DirectoryStation{
          .uuid = uuid,
          .name = "Radio " + std::to_string(n) + (genre == "manele" ? " Manele" : ""),
          .url = "http://127.0.0.1/radio/" + std::to_string(n) + ".mp3",
          .urlResolved = "http://127.0.0.1/radio/" + std::to_string(n) + ".mp3",
          .tags = genre + ",music",
          .countrycode = cc,
          .country = cc == "RO" ? "Romania" : "Country " + cc,
          .codec = codec,
          .bitrate = bitrate,
          .votes = 1000 - n,
          .hls = hlsForms[static_cast<std::size_t>(n) % hlsForms.size()],
          .hasExtendedInfo = n % 3 == 0,
          .favicon = TestPictures::patternPath(n),
      });
      ++n;
    }
  }
  // A blank resolved address beside a padded one: the padded one plays.
  stations[1].urlResolved = "  ";
  // Spaces on both sides oblige a client to trim the address before use. Index 1 is the second
  // station by votes too, since votes fall from 1000 as n grows.
  stations[1].url = "  http://127.0.0.1/radio/1.mp3  ";
  return stations;
}

std::string RadioDirectoryPanel::defaultCountriesJson() {
  std::string out = "[{\"name\":\"Romania\",\"iso_3166_1\":\"RO\",\"stationcount\":5000}";
  // The first entries hold the special cases: a lower-case code here, then a country with no
  // stations and one with an empty code.
  out += ",{\"name\":\"Moldova\",\"iso_3166_1\":\"md\",\"stationcount\":300}";
  out += ",{\"name\":\"Nowhere\",\"iso_3166_1\":\"XZ\",\"stationcount\":0}";
  out += ",{\"name\":\"Unnamed\",\"iso_3166_1\":\"\",\"stationcount\":12}";
  int n = 0;
  for (char a = 'A'; a <= 'Z' && n < 246; ++a) {
    // Steps of three give nine second letters, A to Y, for each first letter: 26 * 9 = 234 codes.
    // MD is the one skipped code this walk meets, which leaves 233 entries, below the cap of 246.
    for (char b = 'A'; b <= 'Z' && n < 246; b = static_cast<char>(b + 3)) {
      const std::string code{a, b};
      // These codes are already in the fixed entries, and a second entry would make them
      // ambiguous.
      if (code == "RO" || code == "MD" || code == "XZ") continue;
      // The remainder plus 1 keeps the count between 1 and 900, so no generated country is without
      // stations: AA gets 1, AD gets 38.
      out += ",{\"name\":\"Country " + code + "\",\"iso_3166_1\":\"" + code +
             "\",\"stationcount\":" + std::to_string(1 + (n * 37) % 900) + "}";
      ++n;
    }
  }
  return out + "]";
}

std::string RadioDirectoryPanel::defaultTagsJson() {
  // "manele" and "Manele" differ only in case and come as separate entries with their own counts.
  std::string out =
      "[{\"name\":\"pop\",\"stationcount\":9000},"
      "{\"name\":\"rock\",\"stationcount\":8000},"
      "{\"name\":\"manele\",\"stationcount\":120},"
      "{\"name\":\"Manele\",\"stationcount\":30}";
  // Brings the list to 4 + 296 = 300 tags. Counts fall from 5000 to 2050, all above the 120 of
  // "manele" listed before them, so the list is not in order of count.
  for (int n = 0; n < 296; ++n) {
    out += ",{\"name\":\"genre " + std::to_string(n) +
           "\",\"stationcount\":" + std::to_string(5000 - n * 10) + "}";
  }
  return out + "]";
}

}  // namespace tarvio::test_panel
