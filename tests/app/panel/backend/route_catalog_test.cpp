/*
 * Tests how the list of backend routes is fetched from the operator panel, cached in the database
 * and turned into the list the application uses. A sync decides from the cached version, its age
 * and the version the server announced whether to ask; a usable answer replaces the cache as a
 * whole and sends out a notification, and any other outcome leaves the cache alone. The resolver
 * then takes the cache, or else the account's own backends joined with the built-in ones. The rest
 * covers the built-in catalogue, the host scores and the numbered labels, and last the way the
 * sync is started through the auth repository.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "data/config/operator_settings.h"
#include "data/local/account_dao.h"
#include "data/local/secure_credential_store.h"
#include "operator_panel.h"
#include "panel/auth_repository.h"
#include "panel/backend/backend_proxy_ui.h"
#include "panel/backend/iptv_backend_catalog.h"
#include "panel/backend/iptv_performance_catalog.h"
#include "panel/backend/iptv_route_catalog_notifier.h"
#include "panel/backend/iptv_route_catalog_resolver.h"
#include "panel/backend/iptv_route_catalog_sync.h"
#include "panel/backend/route_selector_ui.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/sqlite/sqlite_error.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::panel;
using support::blockingWait;
using test_panel::OperatorPanel;

namespace {

constexpr const char* kAppKey = "amber-cloud-river";

// The built-in catalogue of these tests, read on the first use of the operator settings.
[[maybe_unused]] const bool kSettingsFile =
    qputenv(data::OperatorSettings::kPathVariable, QByteArray(TARVIO_BACKENDS_TEST_SETTINGS));
constexpr std::int64_t kHour = 3'600'000;

IptvBackendEndpoint ep(std::string id, std::string host) {
  return {std::move(id), std::move(host), std::nullopt, 0};
}

std::vector<std::string> ids(const std::vector<IptvBackendEndpoint>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.id);
  return out;
}

class RouteCatalogTest : public ::testing::Test {
 protected:
  RouteCatalogTest() { operatorPanel.start(); }

  // Builds a new object on each call, so what carries over between two fetches is the cache in the
  // database. Used as a temporary inside blockingWait, it lives until the whole expression ends
  // and so outlasts the fetch.
  IptvRouteCatalogSync sync() {
    data::OperatorSettings settings;
    settings.panelSyncHosts = operatorPanel.baseUrls();
    settings.appKey = kAppKey;
    return IptvRouteCatalogSync(PanelSyncConfig(settings), PanelSyncTimeouts{2s, 2s, 200ms}, helper,
                                clock);
  }
  std::vector<test_panel::RecordedRequest> routeRequests() {
    return operatorPanel.address(0).requests(OperatorPanel::kRoutesPath);
  }
  // Needs a query whose first value is an integer; std::get throws for a value of another type.
  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(*blockingWait(helper.database())->queryValue(sql));
  }

  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  support::ManualClock clock{1'700'000'000'000};
  panel::IptvRoutesCacheDao dao{helper, clock};
  OperatorPanel operatorPanel{kAppKey};
};

// An announced version decides alone when there is one: 6 against a cached 5 fetches after only 2
// h, while 7 against 7 does not fetch even after 30 h. Without it the age decides, where 2 h is
// still current and 30 h is old. Force and an empty cache skip both questions.
TEST_F(RouteCatalogTest, FetchesOnlyWhenTheCacheIsMissingOldOrBehind) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> cachedVersion;  // none: nothing cached
    std::int64_t ageMs;
    RouteCatalogFetchOptions options;
    std::optional<std::string> sentTag;  // none: no request at all
    bool stored;
  };
  // An empty tag and no tag differ: an empty text expects a request without If-None-Match,
  // std::nullopt expects no request. Version 0 is a real version and sends its tag. The panel
  // offers version 8 throughout, so the forced case also shows that a cached 9 is replaced by a
  // lower number.
  const Case cases[] = {
      {"version 5 of 2 h ago, server has 6",
       5,
       2 * kHour,
       {.serverRoutesVersion = 6},
       R"(W/"5")",
       true},
      {"version 5 of 2 h ago, no server version", 5, 2 * kHour, {}, std::nullopt, false},
      {"version 5 of 2 h ago, server has 5",
       5,
       2 * kHour,
       {.serverRoutesVersion = 5},
       std::nullopt,
       false},
      {"old cache, server version not newer",
       7,
       30 * kHour,
       {.serverRoutesVersion = 7},
       std::nullopt,
       false},
      {"version 5 of 30 h ago", 5, 30 * kHour, {}, R"(W/"5")", true},
      {"version 0 of 30 h ago", 0, 30 * kHour, {}, R"(W/"0")", true},
      {"nothing cached", std::nullopt, 0, {}, "", true},
      {"forced with a current cache",
       9,
       1,
       {.force = true, .serverRoutesVersion = 3},
       R"(W/"9")",
       true},
  };
  operatorPanel.setRoutes(8, "2024-03-01T10:00:00Z",
                          R"([{"id":"b1","host":"http://b1.example.test"}])");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database. The meta table has to be emptied too, since the version and
    // the age are read from it.
    blockingWait(helper.database())
        ->exec("DELETE FROM iptv_routes_cache; DELETE FROM iptv_routes_cache_meta;");
    if (c.cachedVersion)
      blockingWait(
          dao.replaceCatalog({ep("old", "http://old.example.test")}, *c.cachedVersion, {}));
    // Advancing after the write is what ages the cache, because replaceCatalog stamps the entry
    // with the current clock time.
    clock.advance(c.ageMs);
    operatorPanel.address(0).clearRequests();

    EXPECT_EQ(blockingWait(sync().fetchIfNeeded(c.options)), c.stored);
    const auto requests = routeRequests();
    // Ends the test on a mismatch, before requests[0] is read from a list that may be empty.
    ASSERT_EQ(requests.size(), c.sentTag ? 1u : 0u);
    if (c.sentTag) {
      EXPECT_EQ(requests[0].header("If-None-Match"), *c.sentTag);
    }
    const auto routes = blockingWait(dao.loadEnabledRoutes());
    EXPECT_EQ(ids(routes), std::vector<std::string>{c.stored ? "b1" : "old"});
  }
}

// Three answers that must not touch the cache: not modified, an empty list with a newer version,
// and a server error. Each fetch returns false, and the old route stays available.
TEST_F(RouteCatalogTest, NotModifiedAndEmptyAnswersKeepTheCache) {
  blockingWait(dao.replaceCatalog({ep("old", "http://old.example.test")}, 5, "then"));
  const auto cachedAt = blockingWait(dao.loadMeta())->cachedAt;
  clock.advance(30 * kHour);

  operatorPanel.setRoutes(5, "now", R"([{"id":"b1","host":"http://b1.example.test"}])");
  tarvio::test::LogCapture log;
  EXPECT_FALSE(blockingWait(sync().fetchIfNeeded()));
  EXPECT_TRUE(log.text().contains("RouteCatalogSync: 304 not modified"))
      << log.text().toStdString();
  // The time of the cache is not renewed by a 304, so the cache goes on counting as old.
  EXPECT_EQ(blockingWait(dao.loadMeta()), (panel::IptvRoutesCacheMeta{5, cachedAt}));
  EXPECT_FALSE(blockingWait(sync().fetchIfNeeded()));  // still old: asks again
  EXPECT_EQ(routeRequests().size(), 2u);

  // A newer version with no routes would leave the application without backends if it were stored,
  // so even the version number stays at 5.
  operatorPanel.setRoutes(6, "now", "[]");
  EXPECT_FALSE(blockingWait(sync().fetchIfNeeded()));
  EXPECT_TRUE(log.text().contains(QString::fromUtf8("empty routes — keep cache")));
  EXPECT_EQ(blockingWait(dao.loadMeta()), (panel::IptvRoutesCacheMeta{5, cachedAt}));

  operatorPanel.address(0).setFault(OperatorPanel::kRoutesPath,
                                    test_panel::PanelFault::withStatus(500));
  EXPECT_FALSE(blockingWait(sync().fetchIfNeeded({.force = true})));
  EXPECT_TRUE(log.text().contains("RouteCatalogSync: fetch failed: "));
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), std::vector<std::string>{"old"});
  EXPECT_FALSE(log.text().contains(kAppKey));
}

// Follows one answer from the panel to the cache: the order of the list, the address, the label
// and the priority survive, and the application is told once.
TEST_F(RouteCatalogTest, StoresUsableRoutesInOrderAndTellsTheApplication) {
  operatorPanel.setRoutes(
      12, "2024-03-01T10:00:00Z",
      R"([{"id":"b2","host":"http://b2.example.test:8080","label":"Edge 2","priority":3},)"
      R"({"id":"x","host":"http://EXCLUDED.invalid/p"},{"id":"b1","host":"b1.example.test"}])");
  int updated = 0;
  // The notifier is shared by the whole program while the lambda refers to a local counter, so the
  // connection has to be cut before this test ends.
  const auto connection = QObject::connect(&IptvRouteCatalogNotifier::instance(),
                                           &IptvRouteCatalogNotifier::updated, [&] { ++updated; });
  tarvio::test::LogCapture log;
  EXPECT_TRUE(blockingWait(sync().fetchIfNeeded()));
  QObject::disconnect(connection);
  EXPECT_EQ(updated, 1);
  // The answer's reader already leaves out the excluded host.
  EXPECT_TRUE(log.text().contains("RouteCatalogSync: cached 2 routes v12"))
      << log.text().toStdString();

  const auto routes = blockingWait(dao.loadEnabledRoutes());
  ASSERT_EQ(ids(routes), (std::vector<std::string>{"b2", "b1"}));
  EXPECT_EQ(routes[0], (IptvBackendEndpoint{"b2", "http://b2.example.test:8080", "Edge 2", 3}));
  EXPECT_EQ(routes[1].label, "b1");  // stored with its id as label
  // Two stored rows are numbered 0 and 1; the excluded route between them leaves no gap.
  EXPECT_EQ(count("SELECT MAX(sort_index) FROM iptv_routes_cache"), 1);
  EXPECT_EQ(blockingWait(dao.loadMeta()), (panel::IptvRoutesCacheMeta{12, clock.nowMs()}));
  // In SQL, joining with a NULL gives NULL, so this one text shows that both columns were filled.
  EXPECT_EQ(std::get<std::string>(
                *blockingWait(helper.database())
                     ->queryValue(
                         "SELECT server_updated_at || '/' || source FROM iptv_routes_cache_meta")),
            "2024-03-01T10:00:00Z/panel_api");
}

// The check for excluded hosts works on the host name alone: upper case, scheme, port and path
// make no difference. It is applied when writing and again when reading.
TEST_F(RouteCatalogTest, TheCacheKeepsOnlyUsableHosts) {
  blockingWait(
      dao.replaceCatalog({ep("a", "http://a.example.test"),
                          ep("x", "https://Excluded.invalid:81/p"), ep("b", "b.example.test")},
                         1, {}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM iptv_routes_cache"), 2);
  // b was third in the list but gets index 1, so rows are numbered after the unusable ones are
  // left out.
  EXPECT_EQ(count("SELECT sort_index FROM iptv_routes_cache WHERE id = 'b'"), 1);
  // A row written by another release with an excluded or empty host is not handed out.
  blockingWait(helper.database())
      ->exec(
          "INSERT INTO iptv_routes_cache (id, host, sort_index, fetched_at) VALUES "
          "('y', 'excluded.invalid', 5, 0), ('z', '', 6, 0)");
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(blockingWait(dao.loadEnabledRoutes())[1].priority, 0);
}

// The second row with the same id breaks the write halfway. The removal of the old routes must be
// undone with it, or the cache would be left empty or half filled.
TEST_F(RouteCatalogTest, TwoRoutesWithOneIdRollBack) {
  blockingWait(dao.replaceCatalog(
      {ep("a", "http://a.example.test"), ep("b", "http://b.example.test")}, 3, {}));
  const auto before = blockingWait(dao.loadMeta());
  // Moves the time on, so that a meta row written by the failed attempt would differ from the one
  // read before.
  clock.advance(1000);
  EXPECT_THROW(blockingWait(dao.replaceCatalog(
                   {ep("c", "http://c.example.test"), ep("c", "http://c2.example.test")}, 4, {})),
               support::sqlite::SqliteError);
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(blockingWait(dao.loadMeta()), before);

  // Through the sync: false, and the cache as before.
  operatorPanel.setRoutes(
      9, "",
      R"([{"id":"d","host":"http://d.example.test"},{"id":"d","host":"http://d2.example.test"}])");
  // The sync turns the database error into a plain false, so its callers need no handler for it.
  EXPECT_FALSE(blockingWait(sync().fetchIfNeeded({.force = true})));
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), (std::vector<std::string>{"a", "b"}));
}

// The running fetch is shared between separate sync objects, not kept inside one of them. The 300
// ms delay keeps the first request open until the second caller arrives.
TEST_F(RouteCatalogTest, ConcurrentCallersShareTheOneFetch) {
  operatorPanel.setRoutes(2, "", R"([{"id":"b1","host":"http://b1.example.test"}])");
  operatorPanel.address(0).setFault(OperatorPanel::kRoutesPath,
                                    test_panel::PanelFault::delayed(300ms));
  auto first = sync();
  auto second = sync();
  bool firstResult = false;
  bool secondResult = false;
  // The closure has to stay a named local: the coroutine reads its captures through it after each
  // suspension, and a temporary could be gone by then.
  auto both = [&]() -> QCoro::Task<void> {
    // QCoro tasks start when they are called, so both fetches are under way before the first
    // co_await. Awaiting the first before creating the second would run them one after the other.
    auto a = first.fetchIfNeeded();
    auto b = second.fetchIfNeeded({.force = true});
    firstResult = co_await std::move(a);
    secondResult = co_await std::move(b);
  };
  blockingWait(both());
  EXPECT_TRUE(firstResult);
  EXPECT_TRUE(secondResult);  // the forced call got the running fetch's result
  EXPECT_EQ(routeRequests().size(), 1u);
  EXPECT_EQ(operatorPanel.address(0).maxConcurrent(OperatorPanel::kRoutesPath), 1);
}

// The three sources are tried in steps: an empty cache falls back to the account's backends
// followed by the built-in ones, and a filled cache replaces both instead of being merged with
// them.
TEST_F(RouteCatalogTest, ResolverFallsBackFromCacheToAccountToBuiltIn) {
  const std::vector<IptvBackendEndpoint> catalogue{ep("alpha", "http://alpha.example.test:8080"),
                                                   ep("bravo", "http://bravo.example.test")};
  tarvio::test::LogCapture log;
  EXPECT_EQ(ids(blockingWait(IptvRouteCatalogResolver::resolveForAbs(dao, {}, catalogue))),
            (std::vector<std::string>{"alpha", "bravo"}));
  EXPECT_TRUE(log.text().contains("RouteCatalog: catalog_source=embedded_merge"));

  // dup has the address of bravo with a slash at the end. The two count as the same backend, the
  // account's entry stays and bravo is left out.
  const std::vector<IptvBackendEndpoint> account{ep("acc", "http://acc.example.test"),
                                                 ep("dup", "http://bravo.example.test/")};
  EXPECT_EQ(ids(blockingWait(IptvRouteCatalogResolver::resolveForAbs(dao, account, catalogue))),
            (std::vector<std::string>{"acc", "dup", "alpha"}));

  blockingWait(dao.replaceCatalog({ep("c1", "http://c1.example.test")}, 1, {}));
  EXPECT_EQ(ids(blockingWait(IptvRouteCatalogResolver::resolveForAbs(dao, account, catalogue))),
            std::vector<std::string>{"c1"});
  EXPECT_TRUE(log.text().contains("RouteCatalog: catalog_source=cache (1)"));
}

// Checks the catalogue read from the test settings file and how an account's own list is filled up
// from it.
TEST(IptvBackendCatalog, BuiltInBackendsComeFromTheOperatorSettings) {
  const auto& builtIn = IptvBackendCatalog::builtIn();
  ASSERT_EQ(builtIn.size(), 8u);
  EXPECT_EQ(builtIn[0], (IptvBackendEndpoint{"alpha", "http://alpha.example.test:8080",
                                             "alpha.example.test", 0}));
  EXPECT_EQ(builtIn[0].baseUrl(), "http://alpha.example.test:8080");
  EXPECT_EQ(ids(IptvRouteCatalogResolver::emergencyOnly()),
            (std::vector<std::string>{"alpha", "charlie", "golf"}));

  // Eight entries, as many as the catalogue has, count as a complete list. They come back
  // untouched even though all share one address.
  std::vector<IptvBackendEndpoint> eight;
  for (int i = 0; i < 8; ++i)
    eight.push_back(ep("e" + std::to_string(i), "http://alpha.example.test:8080"));
  EXPECT_EQ(IptvBackendCatalog::mergeWithCatalog(eight), eight);  // complete: as it is, repeats too

  // The https address does not match the built-in bravo, so nothing is left out and 2 + 8 = 10
  // entries remain. The merged list may thus be longer than the catalogue.
  const auto merged = IptvBackendCatalog::mergeWithCatalog(
      {ep("mine", "http://mine.example.test"), ep("again", "https://bravo.example.test:8080/")});
  EXPECT_EQ(ids(merged), (std::vector<std::string>{"mine", "again", "alpha", "bravo", "charlie",
                                                   "delta", "echo", "foxtrot", "golf", "hotel"}));
  // Here scheme, host and port all match, so the entry takes the place of bravo: 1 + 7 = 8.
  const auto withRepeat =
      IptvBackendCatalog::mergeWithCatalog({ep("mine", "http://bravo.example.test:8080")});
  EXPECT_EQ(ids(withRepeat), (std::vector<std::string>{"mine", "alpha", "charlie", "delta", "echo",
                                                       "foxtrot", "golf", "hotel"}));
}

// A host scores through the first label of a table entry, found anywhere in its name after spaces
// and letter case are evened out. Unknown and empty hosts get the neutral 50.
TEST(IptvPerformanceCatalog, ScoresHostsByTheirFirstLabel) {
  struct Case {
    const char* host;
    double score;
  };
  const Case cases[] = {
      {"alpha.example.test", 86.1},
      {"  BRAVO.example.test ", 85.5},
      {"edge-bravo-2.cdn.example", 85.5},  // the second entry's first label inside a longer name
      {"echo.example.test", 67.8},
      {"unknown.host", 50},
      {"", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_DOUBLE_EQ(IptvPerformanceCatalog::scoreForHost(c.host), c.score);
  }
  // The first label of ".odd" is empty, and an empty text is found in every name. Without a guard
  // this entry would give 10 to any host.
  const IptvPerformanceCatalog::HostScores table{{".odd", 10}, {"Mixed.Case", 20}};
  EXPECT_DOUBLE_EQ(IptvPerformanceCatalog::scoreForHost("anything", table),
                   50);  // no empty-label match
  EXPECT_DOUBLE_EQ(IptvPerformanceCatalog::scoreForHost("Mixed.Case", table), 20);  // exact text
}

// The number in a label is the position in the list counted from 1, so it changes when the list is
// reordered. Position 0 stands for an empty or unlisted id, and the label then becomes the "not
// probed" text.
TEST(BackendLabels, NumberTheBackendsOfTheList) {
  const std::vector<IptvBackendEndpoint> list{ep("primary", "a.tv"), ep("b2", "b.tv"),
                                              ep("b3", "c.tv"), ep("b2", "d.tv")};
  // The strings default to Romanian, which the last check relies on; the numbered labels read the
  // same in both languages.
  const BackendUiStrings ro;
  const BackendUiStrings en(BackendUiStrings::Language::english);
  EXPECT_EQ(RouteSelectorUi::index1(list, ""), 0);
  EXPECT_EQ(RouteSelectorUi::index1(list, "b2"), 2);  // the first of two
  EXPECT_EQ(BackendProxyUi::index1(list, "none"), 0);
  EXPECT_EQ(RouteSelectorUi::label(en, list, "b3"), "Route - 3");
  EXPECT_EQ(BackendProxyUi::label(en, list, "b3"), "Proxy - 3");
  EXPECT_EQ(BackendProxyUi::labelForEndpoint(ro, list, list[0]), "Proxy - 1");
  EXPECT_EQ(RouteSelectorUi::labelForEndpoint(ro, list, list[1]), "Route - 2");
  EXPECT_EQ(RouteSelectorUi::label(en, list, "gone"), "Not probed yet");
  EXPECT_EQ(BackendProxyUi::label(ro, list, ""), "Netestat încă");
}

}  // namespace

// Goes through the auth repository, which builds its sync with the factory set below. The clock
// never moves here, so the cache stays current and only the forced refresh can explain the later
// requests.
TEST_F(RouteCatalogTest, SignInStartsAFetchAndTheSettingsForceOne) {
  operatorPanel.setRoutes(4, "2024-03-01T10:00:00Z",
                          R"([{"id":"b1","host":"http://b1.example.test"}])");
  XtreamApiClient api;
  data::AccountDao accounts(helper);
  support::secure_store::InMemorySecureStore store;
  data::SecureCredentialStore credentials(store);
  AuthRepository repo(api, accounts, credentials, clock);
  // The factory makes a sync for the test panel and the fixture's database. It refers to the
  // fixture through this, which outlives the local repository.
  repo.setRouteCatalogSyncFactory([this] {
    data::OperatorSettings settings;
    settings.panelSyncHosts = operatorPanel.baseUrls();
    settings.appKey = kAppKey;
    return std::make_unique<IptvRouteCatalogSync>(PanelSyncConfig(settings),
                                                  PanelSyncTimeouts{2s, 2s, 200ms}, helper, clock);
  });

  // After a sign-in: not awaited, and the cache fills once the fetch has run.
  repo.syncRouteCatalogBackground(4);
  QElapsedTimer waited;
  waited.start();
  // The call above returns before the fetch is done, so the event loop has to run for the answer
  // to arrive. If 5 s pass, the check after the loop fails.
  while (blockingWait(dao.loadEnabledRoutes()).empty() && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), std::vector<std::string>{"b1"});

  // A current cache is fetched again when forced, with the cached version's tag: the same
  // version stores nothing, a newer one replaces the cache.
  operatorPanel.address(0).clearRequests();
  // The panel still has version 4, which the cached tag names, so it answers that nothing changed
  // and the refresh reports false.
  EXPECT_FALSE(blockingWait(repo.refreshIptvRouteCatalog()));
  operatorPanel.setRoutes(5, "2024-03-02T10:00:00Z",
                          R"([{"id":"b2","host":"http://b2.example.test"}])");
  EXPECT_TRUE(blockingWait(repo.refreshIptvRouteCatalog()));
  EXPECT_EQ(ids(blockingWait(dao.loadEnabledRoutes())), std::vector<std::string>{"b2"});
  const auto requests = routeRequests();
  // Two requests show that the refresh which stored nothing did ask the panel as well.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("If-None-Match"), R"(W/"4")");
}
