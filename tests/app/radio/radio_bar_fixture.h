#pragma once

#include <memory>
#include <string>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "frame/common/service_scope.h"
#include "icy_stream_server.h"
#include "playback/global_playback_gate.h"
#include "radio/radio_providers.h"
#include "scripted_audio_player.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/quick/qml_test_util.h"
#include "support/state/provider_container.h"

namespace tarvio::radio::test {

// The player bar as the radio screen shows it: the program's container with a radio player on
// scripted audio-only players (the live title comes from the loopback stream server) and the
// visualizer choice in a temporary folder.
class RadioBarFixture {
 public:
  // A radio player on the scripted audio-only players, claiming the given gate.
  static std::shared_ptr<RadioPlaybackNotifier> scriptedPlayer(testing::ScriptedAudioPlayers& audio,
                                                               playback::GlobalPlaybackGate& gate) {
    RadioPlaybackOptions options;
    options.audioPlayers = audio.factory();
    options.runtime.gate = &gate;
    options.random = [] { return 0.5; };
    return std::make_shared<RadioPlaybackNotifier>(std::move(options));
  }

  // `library`: the stream server serves its radio assets (real players can open them).
  explicit RadioBarFixture(const test_panel::MediaLibrary* library = nullptr) : server(library) {
    server.start();
    player = scriptedPlayer(audio, gate);
    container = std::make_unique<support::state::ProviderContainer>(
        std::vector<support::state::ProviderOverride>{
            radioPlaybackProvider.overrideWithValue(player),
            radioVisualizerFolderProvider.overrideWithValue(folder.path())});
    visualizer = container->read(radioVisualizerControllerProvider);
    tarvio::test::waitUntil([&] { return visualizer->isLoaded(); }, 5000);
    scope = std::make_unique<frame::ServiceScope>(*container);
  }
  ~RadioBarFixture() {
    scene.reset();
    support::blockingWait(player->stop());
    scope.reset();
    container.reset();
    player.reset();
    tarvio::test::waitUntil([] { return support::http::HttpClient::requestsInFlight() == 0; },
                            5000);
    // The stopped title poller's loop ends on one of the next turns of the event loop.
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    server.stop();
  }

  void show(int width = 1200) {
    scene = std::make_unique<tarvio::test::QmlScene>(
        QByteArray("import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Ui\nimport Tarvio.Radio\n"
                   "TvTraversalRoot { id: root; focus: true\n"
                   "  property ServiceScope services\n"
                   "  RadioPlayerBar { objectName: \"bar\"; services: root.services; x: 20; y: 20;"
                   " width: ") +
            QByteArray::number(width) + " } }",
        width + 40, 104,
        QVariantMap{{QStringLiteral("services"), QVariant::fromValue(scope.get())}});
  }

  // The shell's hidden surface of the radio's video engine.
  void showSurface() {
    scene = std::make_unique<tarvio::test::QmlScene>(
        QByteArray("import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Radio\n"
                   "Item { id: root; property ServiceScope services\n"
                   "  RadioAudioSurface { objectName: \"surface\"; services: root.services } }"),
        100, 100, QVariantMap{{QStringLiteral("services"), QVariant::fromValue(scope.get())}});
  }

  void playLoopback() {
    data::LiveStream station;
    station.name = "Loopback FM";
    station.streamType = "radio_browser";
    station.directSource = server.url("/icy/bar.mp3?titles=Bar%20Song&period=60");
    station.customSid = "bar";
    station.categoryName = "Pop 128 kbps";
    support::blockingWait(player->play(station, std::nullopt, nullptr));
  }

  template <typename T = QQuickItem>
  T* item(const char* name) const {
    return scene->root()->findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir folder;
  test_panel::IcyStreamServer server;
  testing::ScriptedAudioPlayers audio;
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<RadioPlaybackNotifier> player;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::shared_ptr<RadioVisualizerController> visualizer;
  std::unique_ptr<tarvio::test::QmlScene> scene;
};

}  // namespace tarvio::radio::test
