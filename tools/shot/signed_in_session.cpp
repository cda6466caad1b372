/*
 * Puts a whole signed-in program together: a panel, data seeded in a temporary folder, and the
 * program's root running over both. The choices made beforehand are kept in fields, and start()
 * turns them into a panel, seeded rows and provider overrides, so that these are in place before
 * the root comes up. After that container(), go() and seedBackends() work through the running
 * root's provider container. Waits on conditions keep the event loop turning, so the root's own
 * tasks go on meanwhile.
 */
#include "signed_in_session.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTcpServer>

#include "data/local/database_helper.h"
#include "frame/app_entry.h"
#include "frame/backend/backend_telemetry_providers.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/service_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "frame/window/quick_desktop_window.h"
#include "offline/offline_download_providers.h"
#include "panel/backend/backend_device_telemetry.h"
#include "panel/backend/store/backend_device_telemetry_dao.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "settings/backup_providers.h"
#include "spin_until.h"
#include "sports/sport_home_card_providers.h"
#include "sports_hub_seeder.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "test_panel.h"

namespace tarvio::shot {
namespace {

// One account serves both the session's own panel and the second backend, so the credentials used
// to sign in are good on either.
constexpr const char* kUser = "shot";
constexpr const char* kPassword = "shot-pass";

}  // namespace

// A default panel is there from the beginning, so m_panel is not null even if start() is never
// called; start() swaps it for another when a choice asks for a different catalogue.
SignedInSession::SignedInSession(QQmlEngine& engine, QQuickWindow& window)
    : m_panel(std::make_unique<test_panel::TestPanel>()),
      m_desktop(std::make_unique<frame::QuickDesktopWindow>(&window)),
      m_engine(engine) {}

void SignedInSession::useSportsAt(std::int64_t nowMs) {
  m_sports = true;
  // The clock runs on from this call, not from start(): if start() comes 200 ms later, it reads
  // nowMs + 200.
  m_sportsClock = std::make_unique<ShiftedClock>(nowMs);
}

SignedInSession::~SignedInSession() {
  // The root goes first, while the panel still answers and the desktop window, the clock and the
  // folder it was given still exist. If start() was never reached this resets an empty pointer.
  m_entry.reset();
  m_panel->stop();
}

// The steps depend on each other: the panel runs before its address is used, the folder is seeded
// before the database helper is made, and the overrides are complete before the root is made. The
// collected overrides are moved out on the way, so this is meant to be called once.
bool SignedInSession::start(QString* error) {
  if (m_sports) {
    // Read once, so that the panel's line-up and the hub's rows are laid around the same instant.
    const std::int64_t nowMs =
        m_sportsClock ? m_sportsClock->nowMs() : QDateTime::currentMSecsSinceEpoch();
    // The panel takes seconds while the hub takes milliseconds: 1750000000500 becomes 1750000000
    // here.
    m_panel = std::make_unique<test_panel::TestPanel>(
        test_panel::CatalogueSize{.sportLineUp = true, .oddNames = m_oddNames}, nowMs / 1000);
    test_panel::SportsHubSeeder(m_dir.path()).seedHub(nowMs);
    if (m_sportsClock) {
      // The override holds a bare pointer. The session owns the clock and drops the root first, so
      // the pointer stays good for as long as the root runs.
      m_extra.push_back(frame::clockProvider.overrideWithValue(m_sportsClock.get()));
    }
  } else if (m_guideAroundNow) {
    // The first matching choice decides the catalogue: sports, then the guide, then odd names,
    // then the channel count.
    m_panel = std::make_unique<test_panel::TestPanel>(test_panel::CatalogueSize{},
                                                      QDateTime::currentSecsSinceEpoch());
  } else if (m_oddNames) {
    m_panel = std::make_unique<test_panel::TestPanel>(test_panel::CatalogueSize{.oddNames = true});
  } else if (m_liveChannels > 0) {
    // The division rounds up so that no asked-for channel is lost: 100 channels give (100 + 5) / 6
    // = 17 per category, 102 in all.
    constexpr int categories = 6;
    m_panel = std::make_unique<test_panel::TestPanel>(test_panel::CatalogueSize{
        .liveCategories = categories,
        .channelsPerCategory = (m_liveChannels + categories - 1) / categories});
  }
  // With an outside panel the session's own one gets no account and is not started, so its
  // pictures, faults and extra sports rows are left out too.
  if (m_outsidePanel.empty()) {
    m_panel->addAccount({.username = kUser, .password = kPassword});
    m_panel->start();
    // The competitions' pictures at the panel's port; a slow one among them: the cards never
    // wait for it.
    if (m_sportsClock) {
      test_panel::SportsHubSeeder(m_dir.path())
          .seedCompetitionLooks(m_sportsClock->nowMs(), m_panel->baseUrl());
      // The delay is set on one address only, so the other pictures still come at once.
      m_panel->setFault(test_panel::SportsHubSeeder::kSlowPoster,
                        {.delay = std::chrono::milliseconds(1500)});
    }
    // Runs after the hub and the competitions' looks are written, so the caller's rows go over
    // them.
    if (m_sports && m_sportsSeed) {
      test_panel::SportsHubSeeder seeder(m_dir.path());
      m_sportsSeed(seeder,
                   m_sportsClock ? m_sportsClock->nowMs() : QDateTime::currentMSecsSinceEpoch(),
                   m_panel->baseUrl());
    }
    // Posters and channel logos as the panel's pattern pictures, so rows show real pictures.
    m_panel->servePictureAddresses();
    if (m_deadLists) {
      for (const char* action :
           {"get_live_categories", "get_vod_categories", "get_series_categories",
            "get_live_streams", "get_vod_streams", "get_series"}) {
        // The fault is tied to the action, as all these lists share one path; a sign-in request to
        // the same path names none of them.
        m_panel->setFault("/player_api.php", test_panel::PanelFault::withStatus(500), action);
      }
    }
  }
  // Opened on the folder the seeders wrote to, which is how the root finds the seeded rows.
  auto database = std::make_shared<data::DatabaseHelper>(m_dir.path());
  auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
  std::vector<support::state::ProviderOverride> overrides{
      frame::databaseHelperProvider.overrideWithValue(database),
      frame::secureStoreProvider.overrideWithValue(keyring),
      // Saved downloads stay in the session's folder, never the user's documents.
      offline::offlineDocumentsFolderProvider.overrideWithValue(m_dir.filePath("documents")),
      // So does the backup file.
      settings::backupRepositoryProvider.overrideWith(
          [database, folder = m_dir.filePath("documents")](support::state::Ref&) {
            // The closure shares ownership of the database, so the repository can be made at any
            // later time.
            return std::make_shared<settings::BackupRepository>(database, folder);
          }),
      // The backend statistics read the session's samples, never the user's.
      frame::backendDeviceTelemetryRecorderProvider.overrideWithValue(
          std::make_shared<panel::BackendDeviceTelemetry>(*database)),
  };
  // The program's own sport card, as the application library installs it.
  for (auto& sportCard : sports::sportHomeCardOverrides())
    overrides.push_back(std::move(sportCard));
  // The caller's overrides join the list after the session's own.
  for (auto& extra : m_extra) overrides.push_back(std::move(extra));
  m_extra.clear();
  m_entry = std::make_unique<frame::AppEntry>(m_engine, *m_desktop, QStringList{"shot"},
                                              frame::FrameHooks{}, std::move(overrides));
  // A failure inside the root's start arrives here as an exception and is turned into the false
  // and reason that callers expect.
  try {
    support::blockingWait(m_entry->start());
  } catch (const std::exception& e) {
    *error = QStringLiteral("the root did not start: %1").arg(e.what());
    return false;
  }
  // The result of the wait below is not checked: after 5 seconds the sign-in is tried whatever the
  // status.
  auto& c = m_entry->container();
  // The restore finds no stored account first.
  spinUntil(
      [&] { return c.read(frame::authProvider).status == frame::AuthStatus::unauthenticated; },
      5000);
  const bool outside = !m_outsidePanel.empty();
  const frame::LoginCredentials credentials{outside ? m_outsidePanel : m_panel->baseUrl(),
                                            outside ? "demo" : kUser,
                                            outside ? "demo" : kPassword,
                                            std::nullopt,
                                            {}};
  if (!support::blockingWait(
          c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials))) {
    *error = QStringLiteral("cannot sign in to the test panel");
    return false;
  }
  return true;
}

// Needs a root, so it may be called only once start() has made one.
support::state::ProviderContainer& SignedInSession::container() { return m_entry->container(); }

// Writes the route catalogue first, has the selector probe it, and only then adds the samples. The
// second panel stays in a field because it has to go on answering after this returns.
bool SignedInSession::seedBackends(QString* error) {
  auto& c = m_entry->container();
  m_secondBackend = std::make_unique<test_panel::TestPanel>();
  m_secondBackend->addAccount({.username = kUser, .password = kPassword});
  m_secondBackend->start();
  QTcpServer closed;  // a port taken and given back: nothing listens there
  closed.listen(QHostAddress::LocalHost, 0);
  // The port is read while the socket still listens; after close() serverPort() would give 0.
  const std::vector<panel::IptvBackendEndpoint> routes{
      {"second", m_secondBackend->baseUrl(), std::nullopt, 0},
      {"dead", "http://127.0.0.1:" + std::to_string(closed.serverPort()), std::nullopt, 0}};
  closed.close();
  auto database = c.read(frame::databaseHelperProvider);
  support::blockingWait(
      panel::IptvRoutesCacheDao(*database).replaceCatalog(routes, 2, std::nullopt));
  auto* selector = c.read(frame::backendSelectorServiceProvider);
  // The rows were written straight to the database, so the running selector has to be told to read
  // them again.
  frame::bumpIptvRouteCatalogRefresh(c);
  // Three are expected: the backend signed in to, the second and the dead one. A health result is
  // wanted for each, the dead one included, so the wait covers its failed probe too.
  if (!spinUntil(
          [&] {
            return selector->endpoints().size() == 3 && !selector->isProbing() &&
                   selector->healthResults().size() == 3;
          },
          15000)) {
    *error = QStringLiteral("the backends were not probed");
    return false;
  }
  // Reads the session without a check, so the sign-in must have succeeded.
  const auto accountId = c.read(frame::authProvider).session->account.id;
  panel::BackendDeviceTelemetryDao dao(*database);
  const std::pair<const char*, std::int64_t> samples[] = {
      {"primary", 640}, {"primary", 580}, {"second", 910}};
  for (const auto& [backend, ms] : samples) {
    support::blockingWait(dao.insert({.accountId = accountId,
                                      .backendId = backend,
                                      .backendHost = backend,
                                      .metricType = data::BackendDeviceMetricType::liveStartup,
                                      .durationMs = ms,
                                      .success = true,
                                      .deviceType = std::nullopt,
                                      .recordedAt = QDateTime::currentDateTime()}));
  }
  // Drops any statistics worked out before the samples went in, so the next read counts them.
  c.invalidate(frame::backendTelemetryStatsProvider);
  return true;
}

bool SignedInSession::go(const std::string& path, QString* error) {
  auto& c = m_entry->container();
  auto router = c.read(frame::appRouterProvider);
  if (path == "/") {
    router->go("/");
    return true;
  }
  // The splash leaves once its minimum time has passed.
  if (!spinUntil([&] { return c.read(frame::splashExitReadyProvider); }, 15000)) {
    *error = QStringLiteral("the splash did not leave");
    return false;
  }
  router->go(path);
  // Not checked: if the router ends up elsewhere, the call still answers true after 3 seconds.
  spinUntil([&] { return router->location() == path; }, 3000);
  return true;
}

}  // namespace tarvio::shot
