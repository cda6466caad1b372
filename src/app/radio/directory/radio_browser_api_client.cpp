/*
 * Asks the public radio directory for stations, countries and tags, and moves on to the next
 * mirror when one fails. The public queries end in get(), which builds the mirror order, tries
 * each base in turn and parses the first JSON answer; the callers then turn that document into
 * records. The base that answered is remembered in the shared State and on disk, so later calls
 * start with it.
 */
#include "radio/directory/radio_browser_api_client.h"

#include <algorithm>
#include <unordered_map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "data/app_version.h"
#include "data/config/operator_settings.h"
#include "radio/directory/radio_browser_api_exception.h"
#include "radio/radio_log.h"
#include "radio/records/radio_record_fields.h"
#include "support/http/url_query.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::radio {

using support::http::HttpClient;
using support::http::HttpError;
using support::http::HttpRequest;
using support::json::Document;
using Query = std::vector<std::pair<QString, QString>>;

// The free coroutines below hold this by shared_ptr, so a request in flight keeps the HttpClient
// and the options alive after the client object is gone.
struct RadioBrowserApiClient::State {
  Options options;
  std::unique_ptr<HttpClient> http;
  // lastGood lives in memory only, while preferred is also kept in the mirror file.
  std::optional<std::string> lastGood;
  std::optional<std::string> preferred;
  bool prefsLoaded = false;
  std::vector<std::string> discovered;
  std::int64_t discoveredAtMs = 0;
  // Mutable because ensureUserAgent fills it on first use through a const State.
  mutable std::string userAgent;

  std::optional<std::string> normalize(std::string_view text, bool strict) const {
    return _normalizeBase(text, options.blockedHosts, strict);
  }
};

namespace {

constexpr const char* kStationSearchPath = "/json/stations/search";

QString q(std::string_view text) { return support::text::toQString(text); }

// Each segment percent-encoded whole, so no outside text can add a segment or a query.
QString encodedPath(std::initializer_list<std::string_view> segments) {
  QString path;
  for (const auto segment : segments) {
    path += QLatin1Char('/');
    // toPercentEncoding also encodes the slash, so "a/b" becomes "a%2Fb" and stays one segment.
    path += QString::fromLatin1(QUrl::toPercentEncoding(q(segment)));
  }
  return path;
}

// Appends the keys the searches share: most votes first, broken stations hidden, at most `limit`
// entries. The caller's own keys stay in front.
Query votedSearch(Query first, int limit) {
  first.emplace_back(QStringLiteral("order"), QStringLiteral("votes"));
  first.emplace_back(QStringLiteral("reverse"), QStringLiteral("true"));
  first.emplace_back(QStringLiteral("hidebroken"), QStringLiteral("true"));
  first.emplace_back(QStringLiteral("limit"), QString::number(limit));
  return first;
}

HttpRequest requestTo(const RadioBrowserApiClient::State& s, const std::string& base,
                      const QString& path, const Query& query,
                      std::chrono::milliseconds receiveTimeout) {
  const QUrl address(q(base) + path);
  auto request =
      HttpRequest::get(query.empty() ? address : support::http::withQuery(address, query));
  request.headers.set("User-Agent", QByteArray::fromStdString(s.userAgent));
  request.headers.set("Accept", "application/json");
  request.options.receiveTimeout = receiveTimeout;
  request.options.maxBodyBytes = RadioBrowserApiClient::kMaxBodyBytes;
  return request;
}

void ensureUserAgent(const RadioBrowserApiClient::State& s) {
  if (s.userAgent.empty()) s.userAgent = "Tarvio/" + std::string(data::kAppVersion);
}

// An empty path means that no support folder was given; loading, saving and removing the mirror
// file are then skipped.
QString prefsPath(const RadioBrowserApiClient::State& s) {
  if (s.options.appSupportFolder.isEmpty()) return {};
  return QDir(s.options.appSupportFolder)
      .filePath(QLatin1String(RadioBrowserApiClient::kPreferredMirrorFileName));
}

void ensurePrefsLoaded(RadioBrowserApiClient::State& s) {
  if (s.prefsLoaded) return;
  // Set before the read, so a missing or unreadable file is not tried again on every request.
  s.prefsLoaded = true;
  QFile file(prefsPath(s));
  if (file.fileName().isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly)) return;
  // The file holds one base; anything much longer is not ours.
  const QByteArray text = file.read(4096);
  // The strict check ignores a damaged file, and also a mirror that has been blocked since it was
  // saved.
  if (auto base = s.normalize(std::string_view(text.constData(), text.size()), true)) {
    s.preferred = std::move(base);
  }
}

void savePreferred(RadioBrowserApiClient::State& s, const std::string& base) {
  // Memory comes first, so the choice holds for this process even when the write fails.
  s.preferred = base;
  const QString path = prefsPath(s);
  if (path.isEmpty()) return;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and puts it in place on commit, so an interrupted write
  // leaves the earlier mirror intact.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(base.data(), static_cast<qint64>(base.size()));
  if (!file.commit()) qCInfo(lcRadio) << "the preferred mirror could not be saved";
}

// Fetches the directory's own list of mirrors, or answers from memory while the last list is
// fresh. A failed or empty answer gives an empty list and is not stored, so the next call asks
// again and the other sources of bases carry on meanwhile.
QCoro::Task<std::vector<std::string>> discover(std::shared_ptr<RadioBrowserApiClient::State> s) {
  const std::int64_t now = s->options.clock->nowMs();
  if (!s->discovered.empty() &&
      now - s->discoveredAtMs < RadioBrowserApiClient::kDiscoveryLifetimeMs) {
    std::vector<std::string> held = s->discovered;  // co_return of a member would move it out
    co_return held;
  }
  const auto base = s->normalize(s->options.discoveryBase, false);
  if (!base) co_return std::vector<std::string>{};
  auto request =
      requestTo(*s, *base, QStringLiteral("/json/servers"), {}, s->options.discoveryReceiveTimeout);
  std::vector<std::string> found;
  try {
    const auto response = co_await s->http->send(std::move(request));
    const auto doc = Document::parse(std::string_view(
        response.body.constData(), static_cast<std::size_t>(response.body.size())));
    for (const auto element : doc.root().elements()) {
      // The cap counts accepted mirrors, so refused and repeated names do not use it up.
      if (found.size() >= RadioBrowserApiClient::kMaxDiscoveredBases) break;
      if (!element.isObject()) continue;
      const std::string name = support::text::trimmed(support::json::textOf(element["name"]));
      if (auto normalized = s->normalize(name, true);
          normalized && std::find(found.begin(), found.end(), *normalized) == found.end()) {
        found.push_back(std::move(*normalized));
      }
    }
  } catch (const HttpError& e) {
    qCInfo(lcRadio) << "mirror discovery failed:" << e.what();
    co_return std::vector<std::string>{};
  } catch (const support::json::JsonError&) {
    qCInfo(lcRadio) << "mirror discovery: the server list is not JSON";
    co_return std::vector<std::string>{};
  }
  if (!found.empty()) {
    s->discovered = found;
    // The clock is read again after the answer, so a slow request does not shorten the lifetime of
    // the list.
    s->discoveredAtMs = s->options.clock->nowMs();
  }
  co_return found;
}

// Gives the order in which get() tries mirrors, each base once at its earliest place. With A both
// last good and saved, B and A discovered and C built in, the result is A, B, C.
QCoro::Task<std::vector<std::string>> orderedBases(
    std::shared_ptr<RadioBrowserApiClient::State> s) {
  ensurePrefsLoaded(*s);
  const auto discovered = co_await discover(s);
  std::vector<std::string> order;
  const auto add = [&](const std::optional<std::string>& text) {
    if (!text) return;
    // Normalised again so that two spellings of one host compare equal and blocked hosts drop out
    // whatever their source. The check is not strict, which lets a configured http base through.
    auto base = s->normalize(*text, false);
    if (base && std::find(order.begin(), order.end(), *base) == order.end()) {
      order.push_back(std::move(*base));
    }
  };
  // Read after the wait for discovery, so a mirror that answered another request in the meantime
  // already comes first.
  add(s->lastGood);
  add(s->preferred);
  for (const auto& base : discovered) add(base);
  for (const auto& base : s->options.builtInBases) add(base);
  co_return order;
}

// The parsed answer of the first mirror that gives one: a transport error, a refused status, a
// body over the cap and a body that is not JSON all fail that mirror alone.
QCoro::Task<Document> get(std::shared_ptr<RadioBrowserApiClient::State> s, QString path,
                          Query query) {
  // Must come before orderedBases, because discovery may send a request of its own that carries
  // the agent too.
  ensureUserAgent(*s);
  const auto bases = co_await orderedBases(s);
  for (const auto& base : bases) {
    auto request = requestTo(*s, base, path, query, s->options.receiveTimeout);
    try {
      const auto response = co_await s->http->send(std::move(request));
      auto doc = Document::parse(std::string_view(response.body.constData(),
                                                  static_cast<std::size_t>(response.body.size())));
      // Recorded only once the body has parsed, so a mirror that answers with an HTML page is not
      // moved to the front.
      s->lastGood = base;
      // The file is written only when the winning mirror changes, not on every request.
      if (s->preferred != base) savePreferred(*s, base);
      co_return doc;
    } catch (const HttpError& e) {
      qCInfo(lcRadio).noquote() << "mirror" << q(base) << "failed:" << e.what();
    } catch (const support::json::JsonError&) {
      qCInfo(lcRadio).noquote() << "mirror" << q(base) << "answered no JSON";
    }
  }
  // Also reached when the order is empty, for example when every base is blocked or malformed.
  throw RadioBrowserApiException();
}

QCoro::Task<std::vector<RadioBrowserStation>> getStations(
    std::shared_ptr<RadioBrowserApiClient::State> s, QString path, Query query) {
  const auto doc = co_await get(std::move(s), std::move(path), std::move(query));
  co_return radioStationListFromJson(doc.root());
}

// Turns a failed search into an empty list, so that one of the searches in searchManele can fail
// without losing what the others found.
QCoro::Task<std::vector<RadioBrowserStation>> searchOrNone(
    std::shared_ptr<RadioBrowserApiClient::State> s, Query query) {
  try {
    const QString path = QLatin1String(kStationSearchPath);
    co_return co_await getStations(std::move(s), path, std::move(query));
  } catch (const std::exception& e) {
    qCInfo(lcRadio) << "one manele search failed:" << e.what();
    co_return std::vector<RadioBrowserStation>{};
  }
}

// A loose check of the shape: hex digits and dashes in any order and number. Other text is kept
// out of the click request.
bool isStationUuid(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
  });
}

}  // namespace

RadioBrowserApiClient::RadioBrowserApiClient(Options options) : m_state(std::make_shared<State>()) {
  support::http::HttpClientOptions http;
  http.connectTimeout = options.connectTimeout;
  http.receiveTimeout = options.receiveTimeout;
  http.maxBodyBytes = kMaxBodyBytes;
  m_state->http = std::make_unique<HttpClient>(http);
  // Lowered once here, since _normalizeBase and _isBlocked look for a lower-case host by plain
  // equality. This has to happen before the options are moved into the state.
  for (auto& host : options.blockedHosts) host = support::text::lowerTrimmed(host);
  m_state->options = std::move(options);
}

RadioBrowserApiClient::~RadioBrowserApiClient() = default;

RadioBrowserApiClient::Options RadioBrowserApiClient::optionsFromOperatorSettings(
    QString appSupportFolder) {
  // The values are copied, so a later change of the settings does not reach a client already built
  // from these options.
  const auto& settings = data::OperatorSettings::current();
  Options options;
  options.builtInBases = settings.radioDirectoryBases;
  options.blockedHosts = settings.radioDirectoryBlockedHosts;
  options.discoveryBase = settings.radioDirectoryDiscoveryBase;
  options.appSupportFolder = std::move(appSupportFolder);
  return options;
}

// Discovery and queries share one HttpClient, so the interceptor applies to both.
void RadioBrowserApiClient::addRequestInterceptor(HttpClient::RequestInterceptor interceptor) {
  m_state->http->addRequestInterceptor(std::move(interceptor));
}

std::optional<std::string> RadioBrowserApiClient::_normalizeBase(
    std::string_view text, const std::vector<std::string>& blockedHosts, bool strict) {
  QString base = q(text).trimmed();
  if (base.isEmpty()) return std::nullopt;
  if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://"))) {
    base.prepend(QLatin1String("https://"));
  }
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const std::string host = url.host().toLower().toStdString();
  // Compared on the parsed host, so capitals or a path make no difference. The entries of
  // blockedHosts must already be lower case.
  if (std::find(blockedHosts.begin(), blockedHosts.end(), host) != blockedHosts.end()) {
    return std::nullopt;
  }
  if (strict) {
    // A plain host: https, no user info, and the host as written (so "123" is not taken for
    // the address 0.0.0.123).
    const qsizetype start = base.indexOf(QLatin1String("://")) + 3;
    qsizetype end = start;
    while (end < base.size() && !QStringLiteral(":/?#").contains(base[end])) ++end;
    const QString written = base.mid(start, end - start).toLower();
    if (url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() ||
        written != url.host().toLower()) {
      return std::nullopt;
    }
  }
  // FullyEncoded gives an international host name in its ASCII form.
  return url.scheme().toStdString() + "://" + url.host(QUrl::FullyEncoded).toStdString();
}

bool RadioBrowserApiClient::_isBlocked(std::string_view address) const {
  const std::string host = QUrl(q(address)).host().toLower().toStdString();
  const auto& blocked = m_state->options.blockedHosts;
  return std::find(blocked.begin(), blocked.end(), host) != blocked.end();
}

QCoro::Task<std::vector<std::string>> RadioBrowserApiClient::_orderedBases() {
  return orderedBases(m_state);
}

std::string RadioBrowserApiClient::_userAgent() const {
  ensureUserAgent(*m_state);
  return m_state->userAgent;
}

QString RadioBrowserApiClient::_prefsFileHandle() const { return prefsPath(*m_state); }

std::optional<std::string> RadioBrowserApiClient::lastGoodBase() const { return m_state->lastGood; }

std::optional<std::string> RadioBrowserApiClient::preferredBase() const {
  return m_state->preferred;
}

QCoro::Task<std::vector<RadioBrowserCountry>> RadioBrowserApiClient::getCountries() {
  const QString path = QStringLiteral("/json/countries");
  const Query none;
  const auto doc = co_await get(m_state, path, none);
  auto countries = radioCountryListFromJson(doc.root());
  std::erase_if(countries, [](const RadioBrowserCountry& c) { return c.stationcount <= 0; });
  // The request asks for no order, so the sort happens here, largest count first; being stable, it
  // keeps the directory's order among equal counts.
  std::stable_sort(countries.begin(), countries.end(),
                   [](const auto& a, const auto& b) { return a.stationcount > b.stationcount; });
  co_return countries;
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::getByCountryCode(
    std::string code) {
  // Only trimmed at this point, in spite of the name; upperCased makes the capitals further down.
  const std::string upper = support::text::trimmed(code);
  const bool twoLetters = upper.size() == 2 && std::all_of(upper.begin(), upper.end(), [](char c) {
                            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                          });
  // Refused before any request: " ro " goes on as "RO", while "rou" and "r1" give an empty list.
  if (!twoLetters) co_return std::vector<RadioBrowserStation>{};
  const std::string cc = upperCased(upper);
  const QString path = encodedPath({"json", "stations", "bycountrycodeexact", cc});
  const Query query = votedSearch({}, 80);
  co_return co_await getStations(m_state, path, query);
}

QCoro::Task<std::vector<RadioBrowserTag>> RadioBrowserApiClient::getTags(int limit) {
  const Query query{{QStringLiteral("order"), QStringLiteral("stationcount")},
                    {QStringLiteral("reverse"), QStringLiteral("true")},
                    {QStringLiteral("limit"), QString::number(limit)}};
  const QString path = QStringLiteral("/json/tags");
  const auto doc = co_await get(m_state, path, query);
  auto tags = radioTagListFromJson(doc.root());
  // The order of the answer is kept, since the request already asks for the largest counts first.
  // Dropping empty tags can leave fewer than `limit`.
  std::erase_if(tags, [](const RadioBrowserTag& t) { return t.stationcount <= 0; });
  co_return tags;
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::getTopVoted(int limit) {
  // The limit is a path segment here, not a query key as in the searches.
  const QString path = encodedPath({"json", "stations", "topvote", std::to_string(limit)});
  const Query query{{QStringLiteral("hidebroken"), QStringLiteral("true")}};
  co_return co_await getStations(m_state, path, query);
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::search(std::string query) {
  const std::string trimmedQuery = support::text::trimmed(query);
  // Blank text is answered with an empty list, without a request.
  if (trimmedQuery.empty()) co_return std::vector<RadioBrowserStation>{};
  const QString searchPath = QLatin1String(kStationSearchPath);
  auto keys = votedSearch({{QStringLiteral("name"), q(trimmedQuery)}}, 50);
  co_return co_await getStations(m_state, searchPath, std::move(keys));
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::getByTag(std::string tag) {
  const QString searchPath = QLatin1String(kStationSearchPath);
  auto keys = votedSearch({{QStringLiteral("tag"), q(tag)}}, 80);
  co_return co_await getStations(m_state, searchPath, std::move(keys));
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::searchHasExtendedInfo(
    int limit) {
  const QString searchPath = QLatin1String(kStationSearchPath);
  auto keys = votedSearch({{QStringLiteral("has_extended_info"), QStringLiteral("true")}}, limit);
  co_return co_await getStations(m_state, searchPath, std::move(keys));
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserApiClient::searchManele(int limit) {
  const QString word = QStringLiteral("manele");
  // A QCoro task starts running when it is called, so all three searches are under way before the
  // first co_await below. Awaiting them in turn only collects the answers in a fixed order.
  auto byName = searchOrNone(m_state, votedSearch({{QStringLiteral("name"), word}}, limit));
  auto byTag = searchOrNone(m_state, votedSearch({{QStringLiteral("tag"), word}}, limit));
  auto byExactTag = searchOrNone(m_state, votedSearch({{QStringLiteral("tagExact"), word}}, limit));
  std::vector<std::vector<RadioBrowserStation>> answers;
  answers.push_back(co_await std::move(byName));
  answers.push_back(co_await std::move(byTag));
  answers.push_back(co_await std::move(byExactTag));

  std::vector<RadioBrowserStation> merged;
  std::unordered_map<std::string, std::size_t> placeOf;
  for (auto& answer : answers) {
    for (auto& station : answer) {
      // Checks each hit again without regard to case. The space between name and tags keeps the
      // word from forming across the join, as with a name ending in "mane" and tags starting with
      // "le".
      const QString words = q(station.name + " " + station.tags).toLower();
      if (!words.contains(word)) continue;
      // placeOf maps a uuid to its index in merged, which is the size before the push. A station
      // found twice is kept once, as the copy with more votes: 10 and then 12 votes replaces it in
      // place, 12 and then 10 changes nothing.
      const auto [it, inserted] = placeOf.try_emplace(station.stationuuid, merged.size());
      if (inserted) {
        merged.push_back(std::move(station));
      } else if (station.votes > merged[it->second].votes) {
        merged[it->second] = std::move(station);
      }
    }
  }
  // Must wait until the merge is finished, because sorting makes the indexes in placeOf wrong.
  std::stable_sort(merged.begin(), merged.end(),
                   [](const auto& a, const auto& b) { return a.votes > b.votes; });
  // Cut after the sort, so the stations with the most votes remain. Three answers of 50 can merge
  // to as many as 150 entries; a negative limit leaves them all.
  if (limit >= 0 && merged.size() > static_cast<std::size_t>(limit)) {
    merged.resize(static_cast<std::size_t>(limit));
  }
  co_return merged;
}

// Reports a play on a best-effort basis: text that does not look like a station id is ignored, and
// a failure is logged instead of reaching the caller.
QCoro::Task<void> RadioBrowserApiClient::registerClick(std::string stationuuid) {
  const std::string uuid = support::text::trimmed(stationuuid);
  if (!isStationUuid(uuid)) co_return;
  const QString path = encodedPath({"json", "url", uuid});
  try {
    const Query none;
    // The content of the answer is dropped, but it must parse as JSON, or get() goes on to the
    // next mirror.
    co_await get(m_state, path, none);
  } catch (const std::exception& e) {
    qCInfo(lcRadio) << "the play could not be registered:" << e.what();
  }
}

// Forgets the chosen and discovered mirrors in memory and on disk. prefsLoaded can stay as it is,
// because the file it guards is removed here. A request still in flight may set a mirror again
// when it succeeds.
void RadioBrowserApiClient::resetMirrorSelection() {
  m_state->lastGood.reset();
  m_state->preferred.reset();
  m_state->discovered.clear();
  m_state->discoveredAtMs = 0;
  const QString path = prefsPath(*m_state);
  if (!path.isEmpty()) QFile::remove(path);
}

}  // namespace tarvio::radio
