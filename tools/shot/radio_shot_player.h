#pragma once

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "frame/common/service_scope.h"
#include "playback/global_playback_gate.h"
#include "radio/radio_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "test_panel/media/media_library.h"
#include "test_panel/radio/icy_stream_server.h"
#include "test_panel/radio/radio_directory_panel.h"

namespace tarvio::shot {

// What the radio scenes share: a tone with a live title on the loopback stream server, the radio
// player (silent) in a container of the scene's own overrides, and the scene's root made with
// that container as its services.
class RadioShotPlayer {
 public:
  ~RadioShotPlayer() {
    if (player) support::blockingWait(player->stop());
    services.reset();
    container.reset();
    player.reset();
    stream.stop();
  }

  // False with the reason when the tone cannot be made.
  bool start(std::vector<support::state::ProviderOverride> overrides, QString* error) {
    try {
      media.ensure({test_panel::MediaAsset::radioMp3});
    } catch (const std::exception& e) {
      *error = QString::fromUtf8(e.what());
      return false;
    }
    stream.start();
    radio::RadioPlaybackOptions options;
    options.runtime.gate = &gate;
    player = std::make_shared<radio::RadioPlaybackNotifier>(std::move(options));
    overrides.push_back(radio::radioPlaybackProvider.overrideWithValue(player));
    overrides.push_back(
        radio::radioVisualizerFolderProvider.overrideWithValue(dir.filePath("prefs")));
    container = std::make_unique<support::state::ProviderContainer>(std::move(overrides));
    services = std::make_unique<frame::ServiceScope>(*container);
    return true;
  }

  // A repository over the loopback directory's first mirror, in this player's folder.
  std::shared_ptr<radio::RadioBrowserRepository> directoryRepository(
      const test_panel::RadioDirectoryPanel& directory) const {
    radio::RadioBrowserApiClient::Options options;
    options.builtInBases = {directory.base(0)};
    options.appSupportFolder = dir.filePath(QStringLiteral("support"));
    auto database = std::make_shared<data::DatabaseHelper>(dir.path());
    auto repository = std::make_shared<radio::RadioBrowserRepository>(1, database, options);
    // The mirrors share one loopback port.
    repository->client().addRequestInterceptor([port = directory.port()](auto& request) {
      if (request.url.host().startsWith(QLatin1String("127.0.0."))) request.url.setPort(port);
    });
    return repository;
  }

  // A station address on the stream server, with its live title.
  std::string streamUrl() const {
    return stream.url("/icy/shot.mp3?titles=Loopback%20Song&period=600");
  }

  // The scene's root item (owned by the answer), or none with the reason.
  std::unique_ptr<QObject> create(QQmlEngine& engine, const QUrl& url, QString* error) const {
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, url);
    std::unique_ptr<QObject> root(component.isReady()
                                      ? component.createWithInitialProperties(
                                            {{"services", QVariant::fromValue(services.get())}})
                                      : nullptr);
    if (!qobject_cast<QQuickItem*>(root.get())) {
      *error = "cannot show " + url.toString() + ": " + component.errorString();
      return nullptr;
    }
    return root;
  }

  QTemporaryDir dir;
  test_panel::MediaLibrary media{dir.path().toStdString()};
  test_panel::IcyStreamServer stream{&media};
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<radio::RadioPlaybackNotifier> player;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> services;
};

inline int radioShotFailure(const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return 2;
}

}  // namespace tarvio::shot
