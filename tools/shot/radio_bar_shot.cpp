#include "radio_bar_shot.h"

#include <cstdio>
#include <exception>
#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "data/records/live_stream.h"
#include "frame/common/service_scope.h"
#include "playback/global_playback_gate.h"
#include "radio/radio_providers.h"
#include "shot_window.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "test_panel/media/media_library.h"
#include "test_panel/radio/icy_stream_server.h"

namespace tarvio::shot {

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return 2;
}

}  // namespace

int radioBarShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab) {
  QTemporaryDir dir;
  test_panel::MediaLibrary media(dir.path().toStdString());
  try {
    media.ensure({test_panel::MediaAsset::radioMp3});
  } catch (const std::exception& e) {
    return fail(QString::fromUtf8(e.what()));
  }
  test_panel::IcyStreamServer server(&media);
  server.start();
  playback::GlobalPlaybackGate gate;
  radio::RadioPlaybackOptions options;
  options.runtime.gate = &gate;
  auto player = std::make_shared<radio::RadioPlaybackNotifier>(std::move(options));
  auto container = std::make_unique<support::state::ProviderContainer>(
      std::vector<support::state::ProviderOverride>{
          radio::radioPlaybackProvider.overrideWithValue(player),
          radio::radioVisualizerFolderProvider.overrideWithValue(dir.filePath("prefs"))});
  auto visualizer = container->read(radio::radioVisualizerControllerProvider);
  spinUntil([&] { return visualizer->isLoaded(); }, 5000);
  frame::ServiceScope services(*container);

  int code = 0;
  {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tools/shot/RadioBarScene.qml")));
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties({{"services", QVariant::fromValue(&services)}})
            : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) return fail("cannot show the radio-bar scene: " + component.errorString());
    ShotWindow shown(*item, width, height);
    spinUntil([&] { return shown.swapped() >= 1; }, 5000);

    data::LiveStream station;
    station.name = "Loopback FM";
    station.streamType = "radio_browser";
    station.directSource = server.url("/icy/shot.mp3?titles=Loopback%20Song&period=600");
    station.customSid = "shot";
    station.categoryName = "Pop 128 kbps";
    support::blockingWait(player->play(station, std::nullopt, nullptr));
    if (!player->isPlaying()) code = fail("the station does not play: " + player->error());
    spinUntil([&] { return !player->icyTitle().isEmpty(); }, 10000);
    if (auto* play = item->findChild<QQuickItem*>(QStringLiteral("radioBarPlayPause"))) {
      play->forceActiveFocus();
    }
    // A few meter ticks, so the visualizer shows levels.
    spinUntil([] { return false; }, 600);
    const int grabbed = grab(shown.window(), shown.swapped());
    if (code == 0) code = grabbed;
    root.reset();
  }
  support::blockingWait(player->stop());
  container.reset();
  player.reset();
  server.stop();
  return code;
}

}  // namespace tarvio::shot
