#include "signed_in_session.h"

#include <map>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickWindow>

#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/local/database_helper.h"
#include "frame/app_entry.h"
#include "frame/auth_providers.h"
#include "frame/quick_desktop_window.h"
#include "frame/router_providers.h"
#include "frame/service_providers.h"
#include "frame/startup_providers.h"
#include "shell/global_search_notifier.h"
#include "shell/global_search_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "test_panel.h"

namespace tarvio::shot {
namespace {

constexpr const char* kUser = "shot";
constexpr const char* kPassword = "shot-pass";

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

std::map<std::string, std::string> names(
    const std::vector<test_panel::CatalogueCategory>& categories) {
  std::map<std::string, std::string> out;
  for (const auto& c : categories) out[c.id] = c.name;
  return out;
}

// The panel's catalogue as the search reads it: the live list held, movies and series through
// the repositories' own filters.
shell::GlobalSearchNotifier::Sources searchSources(const test_panel::TestCatalogue& catalogue) {
  auto live = std::make_shared<std::vector<data::LiveStream>>();
  const auto liveNames = names(catalogue.liveCategories());
  for (const auto& c : catalogue.channels()) {
    data::LiveStream s;
    s.streamId = c.streamId;
    s.num = c.num;
    s.name = c.name;
    s.categoryId = c.categoryId;
    s.categoryName = liveNames.at(c.categoryId);
    live->push_back(std::move(s));
  }
  auto movies = std::make_shared<std::vector<data::VodStream>>();
  const auto vodNames = names(catalogue.vodCategories());
  for (const auto& m : catalogue.movies()) {
    data::VodStream v;
    v.streamId = m.streamId;
    v.name = m.name;
    v.categoryId = m.categoryId;
    v.categoryName = vodNames.at(m.categoryId);
    movies->push_back(std::move(v));
  }
  auto series = std::make_shared<std::vector<data::SeriesListItem>>();
  const auto seriesNames = names(catalogue.seriesCategories());
  for (const auto& s : catalogue.series()) {
    data::SeriesListItem item;
    item.seriesId = s.seriesId;
    item.name = s.name;
    item.categoryId = s.categoryId;
    item.categoryName = seriesNames.at(s.categoryId);
    series->push_back(std::move(item));
  }
  shell::GlobalSearchNotifier::Sources sources;
  sources.allLive = [live] { return live; };
  sources.movies = [movies](const std::string& text) {
    return std::optional(catalogue::VodRepository::filterMovies(*movies, text));
  };
  sources.series = [series](const std::string& text) {
    return std::optional(catalogue::SeriesRepository::filterSeries(*series, text));
  };
  return sources;
}

}  // namespace

SignedInSession::SignedInSession(QQmlEngine& engine, QQuickWindow& window)
    : m_panel(std::make_unique<test_panel::TestPanel>()),
      m_desktop(std::make_unique<frame::QuickDesktopWindow>(&window)),
      m_engine(engine) {}

SignedInSession::~SignedInSession() {
  m_entry.reset();
  m_panel->stop();
}

bool SignedInSession::start(QString* error) {
  m_panel->addAccount({.username = kUser, .password = kPassword});
  m_panel->start();
  auto database = std::make_shared<data::DatabaseHelper>(m_dir.path());
  auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
  std::vector<support::state::ProviderOverride> overrides{
      frame::databaseHelperProvider.overrideWithValue(database),
      frame::secureStoreProvider.overrideWithValue(keyring),
      shell::globalSearchSourcesProvider.overrideWithValue(searchSources(m_panel->catalogue())),
  };
  m_entry = std::make_unique<frame::AppEntry>(m_engine, *m_desktop, QStringList{"shot"},
                                              frame::FrameHooks{}, std::move(overrides));
  try {
    support::blockingWait(m_entry->start());
  } catch (const std::exception& e) {
    *error = QStringLiteral("the root did not start: %1").arg(e.what());
    return false;
  }
  auto& c = m_entry->container();
  // The restore finds no stored account first.
  spinUntil(
      [&] { return c.read(frame::authProvider).status == frame::AuthStatus::unauthenticated; },
      5000);
  const frame::LoginCredentials credentials{m_panel->baseUrl(), kUser, kPassword, std::nullopt, {}};
  if (!support::blockingWait(
          c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials))) {
    *error = QStringLiteral("cannot sign in to the test panel");
    return false;
  }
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
  spinUntil([&] { return router->location() == path; }, 3000);
  return true;
}

}  // namespace tarvio::shot
