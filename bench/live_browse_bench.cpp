// The live TV browse screen under Xvfb on 20,000 channels of the loopback panel: Down held for
// 6 s with fast scroll, sent as X11 auto-repeat sends it (release/press pairs every 33 ms).
// Prints, per step, the key's UI-loop work and the time from the key to the frame's swap (p95
// and worst; target: key-to-swap <= 16.7 ms at p95 and none over 33 ms), the rows made, and the
// machine's load.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "frame/device/device_info_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "key_hold.h"
#include "live/live_tv_screen_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using bench::percentile;

// Signs a provider container in to an in-process panel, builds the live screen over it in a small
// QML scene and, once the list has the focus and its rows, lets holdKey drive the window and
// collect the times. The order of the setup matters: providers are overridden before they are
// read, the account is signed in before its settings are changed, and the screen is made last, so
// that it meets finished data. The counter of made rows is read on both sides of the hold, which
// keeps the rows of the first layout out of the result.
constexpr int kChannels = 20000;
constexpr auto kHold = std::chrono::seconds(6);
// Steps start at least 33 ms apart, so 6 s give at most 182 of them (0, 33, … 5973 ms); a step
// that waits longer for its swap delays the next one and lowers the count.
constexpr auto kRepeat = std::chrono::milliseconds(33);

}  // namespace

int main(int argc, char** argv) {
  // Line buffering has to be set before anything is printed; without it, output into a pipe would
  // be held back until the buffer fills or the program ends.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Decided before the application object exists, because QGuiApplication connects to the display
  // in its constructor.
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  // Has to follow the constructor, which on Unix takes the locale from the environment: with a
  // comma locale, 16.7 would print as 16,70.
  std::setlocale(LC_NUMERIC, "C");

  // A single category holds all 20,000 channels, so one list has the full length.
  test_panel::TestPanel panel(test_panel::CatalogueSize{
      .liveCategories = 1, .channelsPerCategory = kChannels, .epgEntriesPerChannel = 2});
  panel.addAccount({.username = "bench", .password = "bench"});
  panel.start();
  QTemporaryDir dir;
  auto database = std::make_shared<data::DatabaseHelper>(dir.path());
  auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
  // The fixed answer keeps the result independent of the machine. The lambda captures nothing, so
  // its coroutine does not depend on the closure staying alive.
  auto yes = [](support::state::Ref&) -> QCoro::Task<bool> { co_return true; };
  support::state::ProviderContainer container({
      frame::databaseHelperProvider.overrideWithValue(database),
      frame::secureStoreProvider.overrideWithValue(keyring),
      frame::isAndroidTvDeviceProvider.overrideWith(yes),
  });
  // Read for their effect, the values being dropped: the providers are built before the sign-in,
  // not at the screen's first use of them.
  container.read(frame::liveCategoriesProvider);
  container.read(frame::liveStreamsProvider);
  container.read(frame::channelEpgProvider);
  container.notifier(frame::contentCacheReadyProvider).set(true);
  const frame::LoginCredentials login{panel.baseUrl(), "bench", "bench", std::nullopt, {}};
  if (!support::blockingWait(
          container.notifier(frame::authProvider).loginFromResolvedCredentials(login))) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }
  // The result is not checked; after 20 s the run goes on, and the wait for the rows below decides
  // whether it can be measured.
  tarvio::bench::waitFor(
      [&] { return !container.notifier(frame::liveCategoriesProvider).state().categories.empty(); },
      20000);
  // A copy with one field changed is written back whole, so the other settings keep their values.
  auto settings = container.notifier(frame::tvSettingsProvider).state().settings;
  settings.channelPreviewEnabled = false;  // the list's own cost, not the player's
  support::blockingWait(container.notifier(frame::tvSettingsProvider).update(settings));
  // Stored before the screen is made, so that each run starts from the same remembered place.
  support::blockingWait(container.notifier(frame::appPreferencesProvider)
                            .setLastLiveBrowse(std::string("1"), std::int64_t{1001}));
  frame::ServiceScope services(container);

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  // The wrapper hands its own `services` on to the screen, and the object name is what findChild
  // looks for below.
  component.setData(
      "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Live\nFocusScope { id: root; focus: true;"
      " width: 1280; height: 720; property ServiceScope services\n LiveTvScreen { objectName:"
      " \"screen\"; services: root.services; anchors.fill: parent; focus: true } }",
      QUrl(QStringLiteral("qrc:/bench.qml")));
  QQuickWindow window;
  window.resize(1280, 720);
  // Initial properties are set before the component completes, so the screen's binding to
  // `root.services` has its value from the start.
  const QVariantMap initial{{QStringLiteral("services"), QVariant::fromValue(&services)}};
  std::unique_ptr<QQuickItem> root(
      qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
  if (!root) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  // This sets the visual parent only; the unique_ptr still owns the item.
  root->setParentItem(window.contentItem());
  window.show();
  root->forceActiveFocus();
  auto* state = root->findChild<QQuickItem*>("screen")
                    ->property("screenState")
                    .value<live::LiveTvScreenViewModel*>();
  auto* list = root->findChild<QQuickItem*>("channelList");
  auto* column = root->findChild<QQuickItem*>("wideChannelPanel");
  // Both conditions are needed: keys sent to the window go to the item with the active focus, and
  // a list still filling would add its loading to the key times.
  if (!tarvio::bench::waitFor(
          [&] {
            return window.activeFocusItem() == list && state->channels()->count() >= kChannels;
          },
          60000)) {
    std::fprintf(stderr, "the list did not get the focus (%d rows)\n", state->channels()->count());
    return 1;
  }
  // The condition is never true, so this spends the whole 1.5 s letting start-up work finish
  // before the first timed key.
  tarvio::bench::waitFor([] { return false; }, 1500);

  const int madeBefore = column->property("delegatesMade").toInt();
  // A step without a swap in time adds to `missed` and leaves no entry in `toSwap`, so
  // `work.size()` equals `toSwap.size() + missed`.
  const auto held = bench::holdKey(window, Qt::Key_Down, kHold, kRepeat);
  const auto& work = held.work;
  const auto& toSwap = held.toSwap;
  const int missed = held.missed;

  std::printf("live browse, %d channels, Down held %llds as X11 pairs every %lldms: %zu steps\n",
              kChannels, static_cast<long long>(kHold.count()),
              static_cast<long long>(kRepeat.count()), work.size());
  // The index counts from 0, the printed row from 1.
  std::printf("  reached row %d of %d\n", state->panel()->currentIndex() + 1,
              state->channels()->count());
  std::printf("  key UI-loop work: p50 %.2f ms, p95 %.2f ms, max %.2f ms\n", percentile(work, 0.5),
              percentile(work, 0.95), percentile(work, 1.0));
  // The percentiles cover only steps that got a frame, hence the count of the others beside them.
  std::printf(
      "  key to swap: p50 %.2f ms, p95 %.2f ms, max %.2f ms (target p95 <= 16.7, max <= 33); "
      "%d steps without a frame\n",
      percentile(toSwap, 0.5), percentile(toSwap, 0.95), percentile(toSwap, 1.0), missed);
  std::printf("  rows made during the hold: %d (before it: %d)\n",
              column->property("delegatesMade").toInt() - madeBefore, madeBefore);
  std::printf("  load average: %s\n", bench::loadAverage().c_str());
  // The scene goes while the window, engine and services it uses still exist; the wait then lets
  // work left over from its end run before they go too.
  root.reset();
  tarvio::bench::waitFor([] { return false; }, 1300);
  return 0;
}
