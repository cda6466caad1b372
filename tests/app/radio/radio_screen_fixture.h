/*
 * Wires a repository, a player and a router into one provider container, so that the radio screen
 * under test uses these. A test either makes its own view model from the container or calls show,
 * which loads the QML screen with the service scope. The scene uses the scope, and the scope the
 * container, so the teardown releases them in that order.
 */
#pragma once

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/global_playback_gate.h"
#include "radio/radio_providers.h"
#include "radio/radio_screen_view_model.h"
#include "radio_bar_fixture.h"
#include "radio_directory_panel.h"
#include "radio_test_fixture.h"
#include "scripted_audio_player.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/focus/tv_shell_hooks.h"
#include "ui/strings/app_strings.h"

namespace tarvio::radio {

// The radio screen over the real browse state (a temporary database and the loopback
// directory) and a radio player on scripted audio-only players.
class RadioScreenTest : public ::testing::Test {
 protected:
  RadioScreenTest() {
    repository =
        std::make_shared<RadioBrowserRepository>(1, f.database, f.options({0, 1}, -1), f.clock);
    // Set before any view model exists, so that even the first directory request passes through
    // the interceptor.
    repository->client().addRequestInterceptor(f.toPanel());
    player = test::RadioBarFixture::scriptedPlayer(audio, gate);
    container = std::make_unique<support::state::ProviderContainer>(
        std::vector<support::state::ProviderOverride>{
            radioBrowserRepositoryProvider.overrideWithValue(repository),
            radioPlaybackProvider.overrideWithValue(player),
            radioVisualizerFolderProvider.overrideWithValue(f.dir.filePath("prefs")),
            frame::appStringsProvider.overrideWithValue(
                ui::AppStrings(data::AppUiLanguage::romanian)),
            frame::appRouterProvider.overrideWithValue(router)});
    scope = std::make_unique<frame::ServiceScope>(*container);
  }
  ~RadioScreenTest() override {
    if (scene && scene->root()) {
      // The screen goes first and the window lets its pictures go (the software renderer keeps
      // their textures past the items otherwise).
      auto& window = scene->window();
      delete scene->root()->findChild<QQuickItem*>(QStringLiteral("screen"));
      if (window.isExposed()) window.grabWindow();
      window.releaseResources();
      // Outside a running event loop processEvents does not carry out deferred deletions, so they
      // are sent explicitly first.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    scene.reset();
    support::blockingWait(player->stop());
    // Tests set these global hooks to lambdas that hold their own locals by reference, so none may
    // remain for the next test.
    ui::TvShellHooks::clear();
    scope.reset();
    container.reset();
    player.reset();
    // Requests still under way get up to five seconds to end; the result is not checked, so a slow
    // one does not fail the test.
    tarvio::test::waitUntil([] { return support::http::HttpClient::requestsInFlight() == 0; },
                            5000);
    // The stopped title poller's loop ends on one of the next turns of the event loop.
    test::RadioFixture::waitFor([] { return false; }, 50);
  }

  // The scope is passed as a bare pointer, so it must outlive the scene. A test that shows a
  // second width drops the old scene first.
  void show(int width = 1280) {
    scene = std::make_unique<tarvio::test::QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Ui\nimport Tarvio.Radio\n"
        "TvTraversalRoot { id: root; focus: true; property ServiceScope services\n"
        "  RadioScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;"
        " services: root.services } }",
        width, 800, QVariantMap{{QStringLiteral("services"), QVariant::fromValue(scope.get())}});
  }
  // Shows the screen and waits for its first stations; null (with a failure) when it cannot.
  RadioScreenViewModel* showWithStations(int width = 1280) {
    show(width);
    if (!scene->root()) {
      ADD_FAILURE() << scene->error().toStdString();
      return nullptr;
    }
    auto* vm = model();
    // More than two means at least three rows. The null checks come first because the wait reads
    // through both pointers.
    if (!vm || !vm->browser() ||
        !tarvio::test::waitUntil([&] { return vm->browser()->stationRows().count() > 2; }, 10000)) {
      ADD_FAILURE() << "no stations";
      return nullptr;
    }
    return vm;
  }
  // A successful show must come first, as the scene and its root are used unchecked; null comes
  // back when the screen item is missing or holds no such model.
  RadioScreenViewModel* model() const {
    auto* screen = scene->root()->findChild<QQuickItem*>(QStringLiteral("screen"));
    return screen ? screen->property("model").value<RadioScreenViewModel*>() : nullptr;
  }

  std::shared_ptr<support::router::Router> router =
      std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/radio");
  test::RadioFixture f;
  std::shared_ptr<RadioBrowserRepository> repository;
  testing::ScriptedAudioPlayers audio;
  playback::GlobalPlaybackGate gate;
  // Declared after audio and gate, which it is built on, so plain member destruction would also
  // release it before them.
  std::shared_ptr<RadioPlaybackNotifier> player;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
};

}  // namespace tarvio::radio
