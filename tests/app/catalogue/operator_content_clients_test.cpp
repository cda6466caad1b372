// The operator panel's content clients (top content, trailer keys) and the skip-intro
// catalogue, against the loopback operator panel on two addresses and a real database.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/intro_catalog_repository.h"
#include "catalogue/tmdb_trailer_panel_client.h"
#include "catalogue/top_content_api_client.h"
#include "operator_panel.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using namespace std::chrono_literals;
using catalogue::IntroCatalogRepository;
using catalogue::TmdbTrailerPanelClient;
using catalogue::TopContentApiClient;
using support::blockingWait;
using test_panel::OperatorPanel;
using test_panel::PanelFault;

namespace {

// The panel is built with this key and settings() gives the same one to the clients, so the two
// agree unless a test passes another key.
constexpr const char* kAppKey = "k3y-for-loopback";

// One panel listens on two addresses. Content is set on the panel, while faults and recorded
// requests belong to one address, so a test can break address 0 and watch the client move on to
// address 1.
class OperatorContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    panel.start();
  }

  // The hosts are listed in address order, which is the order in which the clients try them. An
  // empty appKey gives the settings of a client that must stay silent.
  data::OperatorSettings settings(std::string appKey = kAppKey) const {
    data::OperatorSettings s;
    s.panelApiHosts = panel.baseUrls();
    s.appKey = std::move(appKey);
    return s;
  }
  std::vector<test_panel::RecordedRequest> sent(int address, const char* path) {
    return panel.address(address).requests(path);
  }
  std::size_t sentAnywhere(const char* path) { return sent(0, path).size() + sent(1, path).size(); }

  IntroCatalogRepository intro() {
    return IntroCatalogRepository(database, settings(), clock, 2s, 2s);
  }
  std::int64_t markers() {
    const auto db = blockingWait(database.database());
    return std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM cache_intro_markers"));
  }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  // The milliseconds of this clock come back as the "t" value of the catalogue download.
  support::ManualClock clock{1'767'225'600'123};
  OperatorPanel panel{kAppKey, 2};
};

// The markers are pasted in as raw JSON, so a test can pass a list with duplicates or an empty
// one.
std::string catalogueFile(int version, const std::string& markersJson) {
  return R"({"version":)" + std::to_string(version) + R"(,"updated_at":"2026-01-01","markers":)" +
         markersJson + "}";
}

}  // namespace

TEST_F(OperatorContentTest, TopContentComesFromTheFirstAddressWithADataObject) {
  // Status 200 and "success" are not enough: data is a list here, not an object, so the client has
  // to go on to address 1.
  panel.address(0).setFault(OperatorPanel::kTopContentPath,
                            OperatorPanel::json(200, R"({"success":true,"data":[1,2]})"));
  // Loosely typed values are accepted: the id "12" and the count "9" are read as numbers, and 40.7
  // is cut to 40. The entry with id 0 and the bare 7 are dropped, and a series value that is not a
  // list gives an empty list without spoiling the rest.
  panel.setTopContent(
      R"({"movies":[{"stream_id":"12","name":"Dune","type":1,"count":40.7},{"stream_id":0},7],)"
      R"("series":{"not":"a list"},"channels":[{"stream_id":3,"count":"9"}],"generated_at":99})");
  TopContentApiClient client(settings(), 2s, 2s);
  const auto top = blockingWait(client.fetch());

  ASSERT_TRUE(top);
  ASSERT_EQ(top->movies.size(), 1u);
  EXPECT_EQ(top->movies[0].streamId, 12);
  EXPECT_EQ(top->movies[0].name, "Dune");
  EXPECT_EQ(top->movies[0].count, 40);
  EXPECT_TRUE(top->series.empty());
  ASSERT_EQ(top->channels.size(), 1u);
  EXPECT_EQ(top->channels[0].count, 9);
  EXPECT_EQ(top->generatedAt, 99);
  // Each address is asked exactly once, and the key travels in a header, with nothing in the
  // query.
  for (int address : {0, 1}) {
    ASSERT_EQ(sent(address, OperatorPanel::kTopContentPath).size(), 1u);
    const auto request = sent(address, OperatorPanel::kTopContentPath).front();
    EXPECT_EQ(request.header("X-App-Key"), kAppKey);
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.query.empty());
  }
}

TEST_F(OperatorContentTest, TopContentGivesNoneWhenEveryAddressFailsAndSendsNothingWithoutAKey) {
  panel.setTopContent(R"({"movies":[]})");
  panel.address(0).setFault(OperatorPanel::kTopContentPath, PanelFault::withStatus(503));
  panel.address(1).setFault(OperatorPanel::kTopContentPath, PanelFault::html());
  TopContentApiClient client(settings(), 2s, 2s);
  EXPECT_FALSE(blockingWait(client.fetch()));
  EXPECT_EQ(sentAnywhere(OperatorPanel::kTopContentPath), 2u);

  TopContentApiClient keyless(settings(""), 2s, 2s);
  EXPECT_FALSE(blockingWait(keyless.fetch()));
  // Still the two requests of the first client, one for each address: without a key the second
  // client gives up before sending.
  EXPECT_EQ(sentAnywhere(OperatorPanel::kTopContentPath), 2u);
}

TEST_F(OperatorContentTest, TrailerKeysMustBeWellFormedOrTheNextAddressIsAsked) {
  struct Case {
    const char* first;  // the key address 0 gives (JSON)
    std::optional<std::string> taken;
    // The panel's own key is also "dQw4w9WgXcQ", so in most cases the result alone cannot tell
    // which address supplied it. The number of requests to address 1 does.
    int secondAsked;
  };
  // Blanks around a key are trimmed before it is judged. Then 7 characters are too few and 8 are
  // enough, and a slash, a dot or an inner blank makes the client ask the next address.
  const std::vector<Case> cases{
      {R"("  abcdefg  ")", "dQw4w9WgXcQ", 1},  // 7 characters after trimming
      {R"("dQw4w9WgXcQ")", "dQw4w9WgXcQ", 0}, {R"(" dQw4w9WgXcQ ")", "dQw4w9WgXcQ", 0},
      {R"("abc/../../x")", "dQw4w9WgXcQ", 1}, {R"("key with blanks")", "dQw4w9WgXcQ", 1},
      {R"(12345678)", "12345678", 0},  // any JSON value, turned into text
      {R"(null)", "dQw4w9WgXcQ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Requests are counted per case, so both addresses start from zero each time.
    panel.address(0).clearRequests();
    panel.address(1).clearRequests();
    panel.address(0).clearFaults();
    panel.address(0).setFault(
        OperatorPanel::kTrailerKeysPath,
        OperatorPanel::json(
            200, std::string(R"({"success":true,"data":{"youtube_key":)") + c.first + "}}"));
    panel.setTrailerKey("603", false, R"("dQw4w9WgXcQ")");
    TmdbTrailerPanelClient client(settings(), 2s, 2s);
    // The id is passed with blanks and must reach the panel as "603".
    EXPECT_EQ(blockingWait(client.fetchYoutubeKey(false, " 603 ")), c.taken);
    EXPECT_EQ(sent(1, OperatorPanel::kTrailerKeysPath).size(),
              static_cast<std::size_t>(c.secondAsked));
    const auto request = sent(0, OperatorPanel::kTrailerKeysPath).front();
    EXPECT_EQ(request.queryValue("tmdb_id"), "603");
    EXPECT_EQ(request.queryValue("is_tv"), "0");
    EXPECT_EQ(request.header("X-App-Key"), kAppKey);
    EXPECT_EQ(request.header("Accept"), "application/json");
  }
}

TEST_F(OperatorContentTest, TrailerIdsTravelEncodedAndBlankIdsOrNoKeySendNothing) {
  // Sent unencoded, this id would arrive as "1" followed by a second is_tv with the opposite
  // value. The panel finds the key just when the whole id arrives as one value.
  panel.setTrailerKey("1&is_tv=0", true, R"("tvKey_0001")");
  TmdbTrailerPanelClient client(settings(), 2s, 2s);
  EXPECT_EQ(blockingWait(client.fetchYoutubeKey(true, "1&is_tv=0")), "tvKey_0001");
  const auto request = sent(0, OperatorPanel::kTrailerKeysPath).front();
  EXPECT_EQ(request.queryKeys(), (std::vector<std::string>{"tmdb_id", "is_tv"}));
  EXPECT_EQ(request.queryValue("is_tv"), "1");

  // Address 1 needs no clearing, because address 0 gave a valid key and the client stopped there.
  // The final count of zero covers both addresses.
  panel.address(0).clearRequests();
  EXPECT_FALSE(blockingWait(client.fetchYoutubeKey(true, "   ")));
  TmdbTrailerPanelClient keyless(settings(""), 2s, 2s);
  EXPECT_FALSE(blockingWait(keyless.fetchYoutubeKey(true, "1&is_tv=0")));
  EXPECT_EQ(sentAnywhere(OperatorPanel::kTrailerKeysPath), 0u);
}

// Each kind of bad answer from address 0 must lead to address 1, which serves version 3. An empty
// body and a list count as failures although their status is fine.
TEST_F(OperatorContentTest, TheCatalogueDownloadBustsCachesAndFallsToTheNextHost) {
  struct Case {
    const char* what;
    PanelFault fault;
  };
  const std::vector<Case> cases{
      {"a server error", PanelFault::withStatus(500)},
      {"an HTML page", PanelFault::html()},
      {"an empty body", PanelFault::answer("application/json", "")},
      {"a list", PanelFault::answer("application/json", "[]")},
  };
  panel.setIntroCatalog(catalogueFile(3, R"([{"tmdb_id":1399,"season":1,"intro_start_sec":5,)"
                                         R"("intro_end_sec":60}])"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel.address(0).clearFaults();
    panel.address(0).clearRequests();
    panel.address(1).clearRequests();
    panel.address(0).setFault(OperatorPanel::kIntroCatalogPath, c.fault);
    auto repository = intro();
    const auto manifest = blockingWait(repository._fetchRemoteManifest());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 3);
    for (int address : {0, 1}) {
      ASSERT_EQ(sent(address, OperatorPanel::kIntroCatalogPath).size(), 1u);
      const auto request = sent(address, OperatorPanel::kIntroCatalogPath).front();
      EXPECT_EQ(request.queryKeys(), std::vector<std::string>{"t"});
      // The current time in milliseconds makes the URL differ between downloads, so a cache on the
      // way has no stored answer for it.
      EXPECT_EQ(request.queryValue("t"), "1767225600123");
      EXPECT_EQ(request.header("Cache-Control"), "no-cache, no-store, max-age=0");
      // Unlike the other two clients, this download does not send the app key.
      EXPECT_EQ(request.header("X-App-Key"), "");
    }
  }
  // With no hosts there is nowhere to ask, and the result is empty instead of an error.
  data::OperatorSettings noHosts;
  IntroCatalogRepository idle(database, noHosts, clock, 2s, 2s);
  EXPECT_FALSE(blockingWait(idle._fetchRemoteManifest()));
}

TEST_F(OperatorContentTest, TheStoredCatalogueOnlyMovesForward) {
  auto repository = intro();
  // The first marker has no episode and covers the whole season; the second belongs to episode 2
  // alone.
  const std::string five =
      R"([{"tmdb_id":1399,"season":1,"intro_start_sec":10,"intro_end_sec":95},)"
      R"({"tmdb_id":1399,"season":1,"episode_num":2,"intro_start_sec":30,)"
      R"("intro_end_sec":70}])";
  panel.setIntroCatalog(catalogueFile(5, five));
  blockingWait(repository.syncIfNeeded());
  EXPECT_EQ(markers(), 2);

  // The same version again changes nothing, even with other markers.
  panel.setIntroCatalog(catalogueFile(5, "[]"));
  blockingWait(repository.syncIfNeeded());
  EXPECT_EQ(markers(), 2);

  // Two markers of one episode: the replacement fails and the old markers stay.
  panel.setIntroCatalog(catalogueFile(
      6, R"([{"tmdb_id":7,"season":1,"episode_num":1,"intro_start_sec":1,"intro_end_sec":9},)"
         R"({"tmdb_id":7,"season":1,"episode_num":1,"intro_start_sec":2,"intro_end_sec":8}])"));
  // The failure also leaves the stored version at 5. Otherwise the corrected version 6 further
  // down would be taken for one already stored and skipped.
  EXPECT_THROW(blockingWait(repository.syncIfNeeded()), support::sqlite::SqliteError);
  EXPECT_EQ(markers(), 2);

  using data::IntroWindow;
  // Episode 3 has no marker of its own: the season's, its end kept 3 s before a 90 s end.
  EXPECT_EQ(blockingWait(repository.resolve(90, 3, 1, "1399")), (IntroWindow{10, 87}));
  // The arguments are length, episode, season and id. The marker of episode 2 goes before the
  // season's, and with length 0 the end is not limited, so 70 stays. The blanks around the id are
  // trimmed.
  EXPECT_EQ(blockingWait(repository.resolve(0, 2, 1, " 1399 ")), (IntroWindow{30, 70}));
  // An id that is not a positive whole number matches nothing and raises no error.
  for (const char* id : {"abc", "0", "-4", ""}) {
    EXPECT_FALSE(blockingWait(repository.resolve(90, 3, 1, id))) << id;
  }

  // Version 6 replaces everything; a disabled marker is not stored.
  panel.setIntroCatalog(catalogueFile(
      6, R"([{"tmdb_id":1399,"season":1,"intro_start_sec":88,"intro_end_sec":120},)"
         R"({"tmdb_id":1399,"season":2,"intro_start_sec":5,"intro_end_sec":50,"enabled":false}])"));
  blockingWait(repository.syncIfNeeded());
  EXPECT_EQ(markers(), 1);
  EXPECT_FALSE(blockingWait(repository.resolve(90, 3, 1, "1399")));  // starts too late
  // With a length of 90 the end would be cut to 87, which lies before the start at 88, so no
  // window is left. With length 0 there is no cut and the marker is returned whole.
  EXPECT_EQ(blockingWait(repository.resolve(0, 3, 1, "1399")), (IntroWindow{88, 120}));
  EXPECT_FALSE(blockingWait(repository.resolve(0, 1, 2, "1399")));
}
