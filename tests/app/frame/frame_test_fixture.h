#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariantMap>

#include "app/panel/panel_test_util.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "frame/home/top_content_providers.h"
#include "frame/session/auth_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace tarvio::frame::test {

// A container over a temporary database and top-content folder, an in-memory keyring and the
// loopback panel, with the panel tests' short client time-outs. Keep the fixture alive longer than
// the containers it made.
class FrameFixture {
 public:
  explicit FrameFixture(test_panel::CatalogueSize size = {}) : panel(size) {
    panel.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
    panel.start();
  }
  // The panel's guide puts its second programme on air at `guideNowSec` (epoch seconds).
  FrameFixture(test_panel::CatalogueSize size, std::int64_t guideNowSec)
      : panel(size, guideNowSec) {
    panel.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
    panel.start();
  }
  ~FrameFixture() {
    store->release();
    QCoreApplication::processEvents();
  }

  // The fixture's stand-ins, then `extra`.
  std::vector<support::state::ProviderOverride> overrides(
      std::vector<support::state::ProviderOverride> extra = {}) {
    auto db = database;
    auto keyring = store;
    std::vector<support::state::ProviderOverride> all{
        databaseHelperProvider.overrideWithValue(db),
        secureStoreProvider.overrideWithValue(keyring),
        secureCredentialStoreProvider.overrideWith([keyring, this](support::state::Ref&) {
          return std::make_shared<data::SecureCredentialStore>(*keyring, readTimeout,
                                                               std::chrono::milliseconds(300));
        }),
        topContentCacheStoreProvider.overrideWith(
            [folder = topContentFolder()](support::state::Ref&) {
              return std::make_shared<data::TopContentCacheStore>(folder);
            }),
        xtreamApiProvider.overrideWith([](support::state::Ref& ref) {
          auto ua = ref.watch(userAgentServiceProvider);
          return std::shared_ptr<panel::XtreamApiClient>(
              new panel::XtreamApiClient(ua.get(), panel::test::quickProfiles()),
              [ua](panel::XtreamApiClient* p) { delete p; });
        }),
    };
    for (auto& o : extra) all.push_back(std::move(o));
    return all;
  }
  std::unique_ptr<support::state::ProviderContainer> makeContainer() {
    return std::make_unique<support::state::ProviderContainer>(overrides());
  }
  // A container whose catalogue clients use the short time-outs too, then `extra`.
  std::unique_ptr<support::state::ProviderContainer> catalogueContainer(
      std::vector<support::state::ProviderOverride> extra = {}) {
    extra.insert(extra.begin(),
                 catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()));
    return std::make_unique<support::state::ProviderContainer>(overrides(std::move(extra)));
  }
  // The per-account top-content answers (never the user's own folder).
  QString topContentFolder() const { return dir.filePath(QStringLiteral("top_content")); }
  LoginCredentials credentials(const std::string& password = panel::test::kPassword) const {
    return {panel.baseUrl(), panel::test::kUser, password, std::nullopt, {}};
  }
  LoginCredentials credentialsOf(const std::string& user, const std::string& password) const {
    return {panel.baseUrl(), user, password, std::nullopt, {}};
  }
  // Signs in and waits until the category list has settled (listed or failed). `alsoRead` are
  // made before the sign-in, so they hear the session start.
  template <typename Categories, typename... Providers>
  bool signInAndSettle(support::state::ProviderContainer& c, const LoginCredentials& login,
                       const Categories& categories, const Providers&... alsoRead) {
    c.read(categories);
    (c.read(alsoRead), ...);
    if (!support::blockingWait(c.notifier(authProvider).loginFromResolvedCredentials(login))) {
      return false;
    }
    const bool settled = waitFor([&] {
      const auto s = c.read(categories);
      return !s.isLoading && (!s.categories.empty() || s.error);
    });
    if (settled) spin(100);
    return settled;
  }
  // How many player-API requests asked for `action`.
  int asked(const std::string& action) const {
    int n = 0;
    for (const auto& r : panel.requests("/player_api.php")) n += r.queryValue("action") == action;
    return n;
  }

  // Runs the event loop until the condition holds or the limit passes.
  static bool waitFor(const std::function<bool()>& condition, int limitMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }
  // Ends the container, then runs the event loop until no request has been in flight for a
  // quiet spell (a probe its services scheduled on a timer starts within it): its steps stop at
  // their life checks once their last answers are in, so none of its work outlives the test (a
  // frame left waiting at exit is a leak) or lands in the next one. False when requests still
  // run at the limit.
  static bool endAndSettle(std::unique_ptr<support::state::ProviderContainer>& c,
                           int limitMs = 20000) {
    c.reset();
    QElapsedTimer timer;
    timer.start();
    const auto idle = [] { return support::http::HttpClient::requestsInFlight() == 0; };
    do {
      if (!waitFor(idle, limitMs)) return false;
      spin(300);
    } while (!idle() && timer.elapsed() < limitMs);
    return idle();
  }
  static void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QTemporaryDir dir;
  std::shared_ptr<data::DatabaseHelper> database =
      std::make_shared<data::DatabaseHelper>(dir.path());
  std::shared_ptr<support::secure_store::InMemorySecureStore> store =
      std::make_shared<support::secure_store::InMemorySecureStore>();
  std::chrono::milliseconds readTimeout{8000};
  test_panel::TestPanel panel;
};

// A page's `services` as the root application hands it, for a scene's initial properties (the
// scope lives as long as the scene).
inline QVariantMap servicesOf(ServiceScope& scope) {
  return {{QStringLiteral("services"), QVariant::fromValue(&scope)}};
}

}  // namespace tarvio::frame::test
