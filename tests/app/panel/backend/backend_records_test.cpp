/*
 * Pins down how backend endpoints, health results, scores and the selection mode are read from
 * JSON or stored text and written back. Reading a single record is strict about the type of some
 * fields and throws, while decoding a stored endpoint list turns bad input into an empty list.
 * Endpoint lists are also filtered by a host key, which makes different spellings of one address
 * count as the same. The operator settings path has to be set before the first test reads an
 * excluded host.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "data/config/operator_settings.h"
#include "data/options/backend_selection_mode.h"
#include "panel/backend/backend_health_model.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

using namespace tarvio;
using namespace tarvio::panel;
using support::json::Document;

namespace {

// The excluded hosts of these tests, read on the first use of the operator settings (this runs
// before main, so before any test of the program reads them).
[[maybe_unused]] const bool kSettingsFile =
    qputenv(data::OperatorSettings::kPathVariable, QByteArray(TARVIO_BACKENDS_TEST_SETTINGS));

// The parsed document is a temporary that lives until the end of this expression, so the endpoint
// has to hold its own copies of the strings.
IptvBackendEndpoint endpoint(const char* json) {
  return IptvBackendEndpoint::fromJson(Document::parse(json).root());
}
std::vector<IptvBackendEndpoint> list(const char* json) {
  return IptvBackendEndpoint::listFromJson(Document::parse(json).root());
}

TEST(IptvBackendEndpoint, ReadsWhatCataloguesSend) {
  struct Case {
    const char* name;
    const char* json;
    std::string id;
    std::string host;
    std::string baseUrl;
    std::int64_t priority;
  };
  const Case cases[] = {
      {"url only", R"({"url":"http://edge.cdn.tv:8080/"})", "edge", "http://edge.cdn.tv:8080/",
       "http://edge.cdn.tv:8080", 0},
      {"ip and port, blank id", R"({"id":" ","host":"10.0.0.5:25461"})", "10", "10.0.0.5:25461",
       "https://10.0.0.5:25461", 0},
      {"server key, host without dot keeps its port", R"({"server":"backend:81"})", "backend:81",
       "backend:81", "https://backend:81", 0},
      {"path with two slashes", R"({"id":"b","host":"https://b.tv/api//","priority":"7"})", "b",
       "https://b.tv/api//", "https://b.tv/api", 7},
      {"whole priority as real", R"({"id":"c","host":"c.tv","priority":7.0})", "c", "c.tv",
       "https://c.tv", 0},
      {"nothing", R"({"id":"d"})", "d", "", "https://", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto e = endpoint(c.json);
    EXPECT_EQ(e.id, c.id);
    EXPECT_EQ(e.host, c.host);
    EXPECT_EQ(e.baseUrl(), c.baseUrl);
    EXPECT_EQ(e.priority, c.priority);
  }
  // A value of the wrong type is an error, not a missing value: a numeric id or a list as label
  // throws.
  EXPECT_THROW(endpoint(R"({"id":3,"host":"a"})"), support::json::JsonTypeError);
  EXPECT_THROW(endpoint(R"({"host":"a","label":["x"]})"), support::json::JsonTypeError);
  // A blank label falls back to the id, and other labels are trimmed.
  EXPECT_EQ(endpoint(R"({"id":"x","host":"a","label":"  "})").displayLabel(), "x");
  EXPECT_EQ(endpoint(R"({"id":"x","host":"a","label":" Proxy 1 "})").displayLabel(), "Proxy 1");
}

TEST(IptvBackendEndpoint, ListsKeepUsableNewAddressesInOrder) {
  // Two of the eight entries survive. "a2" has the same host key as "a", the bare 3 is not an
  // object and "n" has no host. The entries x, y and r are dropped for their hosts, x in spite of
  // its capitals, port and path.
  const auto kept = list(
      R"([{"id":"a","host":"panel.tv"},{"id":"a2","host":"https://panel.tv/"},3,{"id":"n"},)"
      R"({"id":"x","host":"http://Excluded.INVALID:80/p"},{"id":"y","host":"https://excluded.invalid"},)"
      R"({"id":"r","host":"retired.example"},{"id":"b","url":"http://b.tv"}])");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].id, "a");
  EXPECT_EQ(kept[1].id, "b");
  EXPECT_TRUE(list(R"({"host":"a"})").empty());
  EXPECT_EQ(IptvBackendEndpoint::hostKey(" https://Panel.TV:8080/x "),
            "https");  // the scheme goes only from the very start
  // The key loses scheme, port and path and is lower-cased, so that one server written in several
  // ways compares equal.
  EXPECT_EQ(IptvBackendEndpoint::hostKey("https://Panel.TV:8080/x"), "panel.tv");
}

TEST(IptvBackendEndpoint, ListsSurviveTheirTextForm) {
  const std::vector<IptvBackendEndpoint> endpoints{{"a", "a.tv", "A", 2},
                                                   {"b", "http://b.tv:81", std::nullopt, -1}};
  const std::string text = IptvBackendEndpoint::encodeList(endpoints);
  // An absent label is left out of the text rather than written as null, and a negative priority
  // is kept.
  EXPECT_EQ(
      text,
      R"([{"id":"a","host":"a.tv","label":"A","priority":2},{"id":"b","host":"http://b.tv:81","priority":-1}])");
  EXPECT_EQ(IptvBackendEndpoint::decodeList(text), endpoints);
  // Each bad text gives an empty list, even the last one, whose numeric id makes fromJson() throw
  // when read as a single endpoint.
  for (const char* bad : {"", "   ", "not json", R"({"id":"a"})", R"([{"id":5,"host":"a"}])"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(IptvBackendEndpoint::decodeList(bad).empty());
  }
  EXPECT_TRUE(IptvBackendEndpoint::decodeList(std::nullopt).empty());
}

TEST(IptvBackendEndpoint, ThePrimaryComesFirstAndDropsItsTwins) {
  const std::vector<IptvBackendEndpoint> given{{"twin", "https://panel.tv/", std::nullopt, 0},
                                               {"b", "b.tv", std::nullopt, 1},
                                               {"empty", "", std::nullopt, 0}};
  // The twin shares the host key of panel.tv and gives way to the primary, and the entry with an
  // empty host goes as well, which leaves the primary and b.
  const auto withPrimary = IptvBackendEndpoint::dedupeWithPrimary("panel.tv", given);
  ASSERT_EQ(withPrimary.size(), 2u);
  EXPECT_EQ(withPrimary[0], IptvBackendEndpoint::primary("panel.tv"));
  EXPECT_EQ(withPrimary[0].label, "Primary");
  EXPECT_EQ(withPrimary[1].id, "b");
  // A blank primary adds no entry, so the twin has nothing to clash with and stays; the empty host
  // is still dropped.
  const auto without = IptvBackendEndpoint::dedupeWithPrimary("  ", given);
  ASSERT_EQ(without.size(), 2u);
  EXPECT_EQ(without[0].id, "twin");
}

// The steps build up the order in which the label is chosen: a time-out wins over the API time,
// that over the general time, and OK or Fail appears when there is no time at all. A measured time
// shows even while reachable is false.
TEST(BackendHealthModel, LabelsAndTextForm) {
  BackendHealthModel h;
  h.endpoint = {"a", "a.tv", std::nullopt, 0};
  h.reachable = true;
  EXPECT_EQ(h.latencyLabel(), "OK");
  h.reachable = false;
  EXPECT_EQ(h.latencyLabel(), "Fail");
  h.connectMs = 90;
  h.rttMs = 90;
  EXPECT_EQ(h.latencyLabel(), "90 ms");
  h.apiRttMs = 143;
  EXPECT_EQ(h.latencyLabel(), "143 ms");
  h.timedOut = true;
  EXPECT_EQ(h.latencyLabel(), "Timeout");

  h.probedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123).toLocalTime();
  h.error = "API auth invalid";
  const std::string text = h.toJson();
  // Missing timings are written as null, and the probe time as milliseconds since the epoch, so
  // the trailing 123 survives. Of the endpoint just the id is stored, which is why fromJson()
  // needs the endpoint passed in.
  EXPECT_EQ(
      text,
      R"({"endpoint_id":"a","reachable":false,"dns_ms":null,"connect_ms":90,"tls_ms":null,"api_rtt_ms":143,)"
      R"("rtt_ms":90,"timed_out":true,"api_valid":false,"error":"API auth invalid","probed_at":1700000000123})");
  EXPECT_EQ(BackendHealthModel::fromJson(Document::parse(text).root(), h.endpoint), h);
  EXPECT_THROW(
      BackendHealthModel::fromJson(Document::parse(R"({"dns_ms":"5"})").root(), h.endpoint),
      support::json::JsonTypeError);
  // These two fields are read leniently, unlike dns_ms: the text "true" counts as false and an
  // unusable probe time as absent.
  const auto loose = BackendHealthModel::fromJson(
      Document::parse(R"({"reachable":"true","probed_at":"x"})").root(), h.endpoint);
  EXPECT_FALSE(loose.reachable);
  EXPECT_FALSE(loose.probedAt);
}

TEST(BackendScoreModel, KeepsEveryNumberThroughItsTextForm) {
  // The fractions are exact in binary (81.25, 90.5, 73.125), so comparing for equality after the
  // trip through text is sound.
  BackendScoreModel s{{"a", "a.tv", std::nullopt, 0}, 81.25, 90.5, 100, 73.125, 20, std::nullopt};
  const std::string bare = s.toJson();
  EXPECT_EQ(bare.find("health"), std::string::npos);
  EXPECT_EQ(BackendScoreModel::fromJson(Document::parse(bare).root(), s.endpoint), s);
  s.health = BackendHealthModel{};
  // The nested health result does not store its full endpoint either. It has to match the score's
  // endpoint here, as that is the one handed to fromJson().
  s.health->endpoint = s.endpoint;
  s.health->apiValid = true;
  EXPECT_EQ(BackendScoreModel::fromJson(Document::parse(s.toJson()).root(), s.endpoint), s);
  EXPECT_THROW(
      BackendScoreModel::fromJson(Document::parse(R"({"final_score":"80"})").root(), s.endpoint),
      support::json::JsonTypeError);
  // A whole number is accepted for a score, whereas the text "80" above is a type error.
  EXPECT_EQ(BackendScoreModel::fromJson(Document::parse(R"({"api_score":100})").root(), s.endpoint)
                .apiScore,
            100);
}

// The comparison is case-sensitive, so "Manual" and an absent value both fall back to automatic.
// The stored word for that mode is "auto", not the name of the enumerator.
TEST(BackendSelectionMode, OnlyManualIsManual) {
  EXPECT_EQ(data::fromStored<data::BackendSelectionMode>("manual"),
            data::BackendSelectionMode::manual);
  EXPECT_EQ(data::fromStored<data::BackendSelectionMode>("Manual"),
            data::BackendSelectionMode::automatic);
  EXPECT_EQ(data::fromStored<data::BackendSelectionMode>(std::nullopt),
            data::BackendSelectionMode::automatic);
  EXPECT_EQ(data::toStored(data::BackendSelectionMode::automatic), "auto");
}

}  // namespace
