#include "panel/xtream_api_client.h"

#include <gtest/gtest.h>

#include "app/panel/panel_test_util.h"
#include "support/coro/blocking_wait.h"
#include "support/http/url_format_error.h"
#include "support/json/json_error.h"
#include "support/peak_memory.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using support::blockingWait;
using test::kPassword;
using test::kUser;
using test_panel::PanelFault;
using test_panel::TestPanel;

namespace {

class XtreamApiClientTest : public ::testing::Test, public test::PanelFixture {
 protected:
  XtreamCredentials credentials() const { return {url(), kUser, kPassword}; }

  XtreamApiException authFailure(const std::string& serverUrl,
                                 const std::string& password = kPassword) {
    try {
      blockingWait(api.authenticate(password, serverUrl, kUser));
    } catch (const XtreamApiException& e) {
      return e;
    }
    ADD_FAILURE() << "the login did not fail";
    return XtreamApiException("", std::nullopt, XtreamFailureKind::auth);
  }

  XtreamApiClient api{&userAgent, test::quickProfiles()};
};

TEST_F(XtreamApiClientTest, APasswordWithReservedCharactersReachesThePanelIntact) {
  const auto auth = blockingWait(
      api.authenticate(kPassword, "127.0.0.1:" + std::to_string(panel.port()) + "/", kUser));
  EXPECT_EQ(auth.userInfo.auth, 1);
  EXPECT_EQ(auth.userInfo.username, kUser);
  const auto seen = panel.requests("/player_api.php").back();
  EXPECT_EQ(seen.queryValue("password"), kPassword);
  EXPECT_EQ(seen.queryKeys(), (std::vector<std::string>{"username", "password"}));
  EXPECT_EQ(seen.header("User-Agent"), UserAgentService::tarvioPlayerUserAgent());
}

TEST_F(XtreamApiClientTest, QueryKeysGoInTheirOrder) {
  blockingWait(api.getLiveStreams(credentials()));
  blockingWait(api.getLiveStreams(credentials(), "0"));
  blockingWait(api.getShortEpg(credentials(), 1001, 2));
  const auto seen = panel.requests("/player_api.php");
  ASSERT_EQ(seen.size(), 3u);
  using Keys = std::vector<std::string>;
  EXPECT_EQ(seen[0].queryKeys(), (Keys{"username", "password", "action"}));
  EXPECT_EQ(seen[1].queryKeys(), (Keys{"username", "password", "action", "category_id"}));
  EXPECT_EQ(seen[1].queryValue("category_id"), "0");
  EXPECT_EQ(seen[2].queryKeys(), (Keys{"username", "password", "action", "stream_id", "limit"}));
  EXPECT_EQ(seen[2].queryValue("action"), "get_short_epg");
}

TEST_F(XtreamApiClientTest, AddressesAreNormalised) {
  struct Case {
    const char* text;
    const char* request;
  };
  const Case cases[] = {
      {"  panel.tv:8080/ ", "http://panel.tv:8080"},
      {"https://panel.tv/base///", "https://panel.tv/base"},
      {"http://panel.tv/?old=1", "http://panel.tv?old=1"},
      {"http://ana:Hidden-Pw@panel.tv:8080/", "http://panel.tv:8080"},
      {"ana:Hidden-Pw@panel.tv", "http://panel.tv"},
      {"HTTPS://panel.tv/", "https://panel.tv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QUrl base = XtreamApiClient::normalizeRequestServerUrl(c.text);
    EXPECT_EQ(base.toString().toStdString(), c.request);
  }
  const QUrl call = XtreamApiClient::playerApiUrl(
      XtreamApiClient::normalizeRequestServerUrl("https://panel.tv/base///"),
      {{"username", "a b"}, {"password", "x&y=z+1"}});
  EXPECT_EQ(call.toString(QUrl::FullyEncoded).toStdString(),
            "https://panel.tv/base/player_api.php?username=a%20b&password=x%26y%3Dz%2B1");
  EXPECT_EQ(normalizeServerUrl(" panel.tv:8080// "), "http://panel.tv:8080");
  EXPECT_THROW(normalizeServerUrl("http://pa nel.tv"), support::http::UrlFormatError);
  EXPECT_EQ(normalizeServerUrl("https://ana:Hidden-Pw@panel.tv/"), "https://panel.tv");
  // Another scheme is a clear format error, never a host named after it.
  for (const char* other : {"file:///etc/passwd", "ftp://panel.tv/", "rtmp://panel.tv"}) {
    SCOPED_TRACE(other);
    try {
      normalizeServerUrl(other);
      ADD_FAILURE() << "accepted";
    } catch (const support::http::UrlFormatError& e) {
      EXPECT_STREQ(e.what(), "UrlFormatError: the server address must be http or https");
    }
    EXPECT_STREQ(authFailure(other).what(), "URL server invalid");
  }

  // Blanks fail before any request.
  const auto blank = authFailure("   ");
  EXPECT_STREQ(blank.what(), "URL server invalid");
  EXPECT_EQ(blank.kind(), XtreamFailureKind::auth);
  EXPECT_TRUE(panel.requests().empty());
}

TEST_F(XtreamApiClientTest, EachFailureHasItsKindTextAndStatus) {
  struct Case {
    const char* name;
    std::optional<PanelFault> fault;
    std::string password;
    std::string text;
    XtreamFailureKind kind;
    std::optional<int> status;
  };
  const Case cases[] = {
      {"wrong password: auth 0", std::nullopt, "wrong",
       "Autentificare eșuată — verificați user/parolă", XtreamFailureKind::auth, std::nullopt},
      {"empty list", PanelFault::answer("application/json", "[]"), kPassword,
       "Credentiale invalide sau server indisponibil", XtreamFailureKind::auth, std::nullopt},
      {"empty object", PanelFault::answer("application/json", "{}"), kPassword,
       "Credentiale invalide sau server indisponibil", XtreamFailureKind::auth, std::nullopt},
      {"HTML page", PanelFault::html(), kPassword, "Credentiale invalide sau server indisponibil",
       XtreamFailureKind::auth, std::nullopt},
      {"not found", PanelFault::withStatus(404), kPassword, "Server răspuns 404",
       XtreamFailureKind::network, 404},
      {"user agent refused", PanelFault::withStatus(461), kPassword,
       "Serverul a respins User-Agent-ul aplicației.", XtreamFailureKind::network, 461},
      {"no answer", PanelFault::hanging(), kPassword, "Timeout — serverul nu răspunde",
       XtreamFailureKind::network, std::nullopt},
      {"broken JSON", PanelFault::malformedJson(), kPassword, "Eroare rețea",
       XtreamFailureKind::network, std::nullopt},
      {"cut short", PanelFault::truncated(), kPassword, "Nu se poate conecta la server",
       XtreamFailureKind::network, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.clearFaults();
    if (c.fault) panel.setFault("/player_api.php", *c.fault);
    const auto e = authFailure(url(), c.password);
    EXPECT_EQ(e.what(), c.text);
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_EQ(e.statusCode(), c.status);
    panel.releaseHangs();
  }
  const auto refused = authFailure("http://127.0.0.1:" + std::to_string(TestPanel::unusedPort()));
  EXPECT_STREQ(refused.what(), "Nu se poate conecta la server");
  EXPECT_EQ(refused.statusCode(), std::nullopt);
}

TEST_F(XtreamApiClientTest, ASameOriginRedirectOfThePlayerApiIsFollowed) {
  // A panel that moved its player API under another path of the same server.
  panel.addRoute("GET", "/old/player_api.php",
                 [](const httplib::Request& req, httplib::Response& res) {
                   const auto q = req.target.find('?');
                   res.status = 302;
                   res.set_header("Location", "/player_api.php" + req.target.substr(q));
                 });
  const auto auth = blockingWait(api.authenticate(kPassword, url("/old/"), kUser));
  EXPECT_EQ(auth.userInfo.auth, 1);
  const auto seen = panel.requests("/player_api.php");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("User-Agent"), UserAgentService::tarvioPlayerUserAgent());
  EXPECT_EQ(seen[0].header("Accept"), "application/json");
}

TEST_F(XtreamApiClientTest, AnAnswerPastItsCapFailsWhileItArrives) {
  constexpr std::int64_t kMiB = 1 << 20;
  struct Case {
    const char* name;
    std::optional<std::string> action;  // none: the sign-in
    std::int64_t bytes;
    bool announced;
    bool refused;
    bool gzipCoded = false;
  };
  const Case cases[] = {
      {"sign-in, 300 MiB gzip-coded (a bomb)", std::nullopt, 300 * kMiB, true, true, true},
      {"list, 2 MiB gzip-coded", "get_live_streams", 2 * kMiB, true, false, true},
      {"sign-in, 300 MiB without a length", std::nullopt, 300 * kMiB, false, true},
      {"sign-in, 300 MiB announced", std::nullopt, 300 * kMiB, true, true},
      {"sign-in, 2 MiB", std::nullopt, 2 * kMiB, false, true},
      {"list, 300 MiB announced", "get_live_streams", 300 * kMiB, true, true},
      {"list, 2 MiB", "get_live_streams", 2 * kMiB, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.clearFaults();
    panel.setFault("/player_api.php", PanelFault::huge(c.bytes, c.announced, c.gzipCoded),
                   c.action.value_or(""));
    const auto peakBefore = peakMemoryBytes();
    try {
      const auto answer = blockingWait(api.getJson(kPassword, url(), kUser, c.action, {}));
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(answer.text.size(), static_cast<std::size_t>(c.bytes));
    } catch (const XtreamApiException& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_STREQ(e.what(), XtreamApiClient::kAnswerTooLarge);
      EXPECT_EQ(e.kind(), XtreamFailureKind::network);
      EXPECT_EQ(e.statusCode(), std::nullopt);
    }
    // Nothing near the whole answer was ever held.
    EXPECT_LT(peakMemoryBytes() - peakBefore, 64 * kMiB);
  }
}

TEST_F(XtreamApiClientTest, ListsComeFromTheCatalogueAndWrongShapesGiveEmptyLists) {
  const auto categories = blockingWait(api.getLiveCategories(credentials()));
  ASSERT_EQ(categories.size(), panel.catalogue().liveCategories().size());
  EXPECT_EQ(categories[0].categoryId, "1");
  const auto second = blockingWait(api.getLiveStreams(credentials(), "2"));
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0].streamId, 1005);
  EXPECT_TRUE(second[0].tvArchive);
  EXPECT_EQ(blockingWait(api.getVodStreams(credentials())).size(),
            panel.catalogue().movies().size());
  EXPECT_EQ(blockingWait(api.getSeries(credentials(), "201")).size(), 2u);
  EXPECT_EQ(blockingWait(api.getSeriesCategories(credentials())).size(), 2u);
  EXPECT_EQ(blockingWait(api.getVodCategories(credentials())).size(), 2u);
  EXPECT_EQ(blockingWait(api.getShortEpg(credentials(), 1001, 2)).epgListings.size(), 2u);
  EXPECT_EQ(blockingWait(api.getSimpleDataTable(credentials(), 1001)).epgListings.size(), 6u);
  const auto info = blockingWait(api.getVodInfo(credentials(), 20001));
  EXPECT_EQ(info.movieData.streamId, 20001);
  const auto series = blockingWait(api.getSeriesInfoMap(credentials(), 30001));
  EXPECT_TRUE(series.root()["episodes"].isObject());

  panel.setFault("/player_api.php",
                 PanelFault::answer("application/json", R"({"user_info":{"auth":0}})"),
                 "get_live_streams");
  EXPECT_TRUE(blockingWait(api.getLiveStreams(credentials())).empty());
  panel.setFault("/player_api.php", PanelFault::answer("text/html", "[{\"name\":\"x\"}]"),
                 "get_vod_streams");
  EXPECT_TRUE(blockingWait(api.getVodStreams(credentials())).empty());
  panel.setFault("/player_api.php", PanelFault::answer("application/json", "[]"), "get_short_epg");
  EXPECT_TRUE(blockingWait(api.getShortEpg(credentials(), 1001, 4)).epgListings.empty());

  const auto content = [&](auto call) {
    try {
      blockingWait(call());
    } catch (const XtreamApiException& e) {
      EXPECT_EQ(e.kind(), XtreamFailureKind::content);
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(content([&] { return api.getVodInfo(credentials(), 999); }),
            "Detalii VOD indisponibile");
  EXPECT_EQ(content([&] { return api.getSeriesInfoMap(credentials(), 999); }),
            "Detalii serial indisponibile");
}

TEST(DecodeLiveJson, StoredTextsReadWithThePanelReaders) {
  EXPECT_EQ(decodeLiveStreamsJson(R"([{"stream_id":"7","name":"A"}])").at(0).streamId, 7);
  EXPECT_TRUE(decodeLiveStreamsJson(R"({"stream_id":7})").empty());
  EXPECT_EQ(decodeLiveCategoriesJson(R"([{"category_id":3}])").at(0).categoryId, "3");
  EXPECT_THROW(decodeLiveCategoriesJson("<html>"), support::json::JsonParseError);
}

// A catalogue-sized answer (megabytes) is read off the UI loop: the same records as a small one,
// and a broken one fails as a broken transfer does.
TEST_F(XtreamApiClientTest, LargeListAnswersReadTheSameAndBrokenOnesFailAsTheNetwork) {
  std::string list = "[";
  constexpr int kChannels = 5000;
  for (int k = 1; k <= kChannels; ++k) {
    if (k > 1) list += ',';
    list += R"({"num":)" + std::to_string(k) + R"(,"name":"Canal )" + std::to_string(k) +
            R"( HD","stream_id":)" + std::to_string(100000 + k) +
            R"(,"category_id":"3","epg_channel_id":"canal)" + std::to_string(k) + R"(.ro"})";
  }
  list += "]";
  ASSERT_GT(list.size(), 256u * 1024u);
  panel.setFault("/player_api.php", PanelFault::answer("application/json", list),
                 "get_live_streams");
  const auto streams = blockingWait(api.getLiveStreams(credentials()));
  ASSERT_EQ(streams.size(), static_cast<std::size_t>(kChannels));
  EXPECT_EQ(streams.back().streamId, 100000 + kChannels);
  EXPECT_EQ(streams.back().name, "Canal 5000 HD");
  EXPECT_EQ(streams, decodeLiveStreamsJson(list));

  panel.setFault("/player_api.php",
                 PanelFault::answer("application/json", list.substr(0, list.size() - 2)),
                 "get_vod_streams");
  try {
    blockingWait(api.getVodStreams(credentials()));
    ADD_FAILURE() << "a broken answer was read";
  } catch (const XtreamApiException& e) {
    EXPECT_EQ(e.kind(), XtreamFailureKind::network);
  }
}

}  // namespace
