/*
 * Stages the live and trailer previews over a media server started in this process and passes the
 * window to grab for the picture. The QML scene only displays: it gets a source wrapped around
 * each controller, while the code here drives the controllers directly. Both controllers share one
 * playback gate, and the steps of a state run one after another. Waits are bounded and most
 * results are ignored, so a slow step still ends in a picture. Teardown goes from the QML root
 * outward to the controllers, the gate and the connection registry.
 */
#include "previews_scene.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>

#include "catalogue/tmdb_trailer_panel_client.h"
#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "data/local/tmdb_trailer_key_cache_dao.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "playback/previews/channel_preview_source.h"
#include "playback/previews/trailer_preview_source.h"
#include "playback/trailers/playable_trailer_resolver.h"
#include "playback/trailers/trailer_preview_controller.h"
#include "shot_window.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::shot {

namespace {

using namespace tarvio::playback;

// The media server and the PlaybackUrls of the live preview both take this pair, so the two must
// stay equal.
constexpr const char* kUser = "shot";
constexpr const char* kPassword = "shot";

// The id fills both num and streamId: channel(2) is "Canal 2" with streamId 2, the value
// previewShows compares.
data::LiveStream channel(std::int64_t id) {
  return data::LiveStream{
      .num = id, .name = "Canal " + std::to_string(id), .streamId = id, .categoryId = "1"};
}

int fail(const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return 1;
}

// Starts a task and lets it run on its own (the scene waits on what it shows instead).
QCoro::Task<void> detached(QCoro::Task<void> task) {
  // The callers drop the returned task, so an exception would reach nobody; it is printed here and
  // the scene goes on to its timed waits. The awaited task is a by-value parameter and therefore
  // lives in this coroutine's frame until it ends.
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shot: %s\n", e.what());
  }
}

}  // namespace

int previewsShot(const QString& state, int width, int height,
                 const std::function<int(QQuickWindow&, int&)>& grab) {
  // Checked before any server or player exists. A wrong state answers 2, while a failed setup
  // answers 1 through fail().
  if (state != QLatin1String("change") && state != QLatin1String("trailer") &&
      state != QLatin1String("handover") && state != QLatin1String("idle")) {
    std::fprintf(stderr, "shot: the previews scene wants --preview change|trailer|handover|idle\n");
    return 2;
  }
  // Declared first so that it is removed last, after the server and the database that were given
  // paths in it.
  QTemporaryDir dir;
  test_panel::MediaLibrary media(dir.filePath("media").toStdString());
  try {
    media.ensureSolidColours();
  } catch (const std::exception& e) {
    return fail(QString::fromUtf8(e.what()));
  }
  test_panel::MediaServer server(
      media, {.solidColourLive = true, .panelUser = kUser, .panelPassword = kPassword});
  // Both controllers hold a pointer to this gate through their options, so it is declared before
  // them and outlives them.
  GlobalPlaybackGate gate;

  ChannelPreviewOptions liveOptions;
  liveOptions.runtime.gate = &gate;
  liveOptions.mutePreviewAudio = true;
  auto preview = ChannelPreviewController::create(
      data::PlaybackUrls(server.url(""), kUser, kPassword), "TarvioShot/1.0", liveOptions);
  data::DatabaseHelper database{dir.path()};
  data::TmdbTrailerKeyCacheDao keyCache{database};
  catalogue::TmdbTrailerPanelClient keyClient{data::OperatorSettings{}};
  auto resolver = std::make_shared<PlayableTrailerResolver>(keyCache, keyClient,
                                                            PlayableTrailerResolverOptions{});
  TrailerPreviewOptions trailerOptions;
  trailerOptions.runtime.gate = &gate;
  auto trailer = TrailerPreviewController::create(resolver, std::move(trailerOptions));

  int code = 0;
  {
    // The sources come before the engine and the root, so on every way out of this block the QML
    // objects that point at them are destroyed first.
    ChannelPreviewSource liveSource(preview);
    TrailerPreviewSource trailerSource(trailer);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tools/shot/PreviewsScene.qml")));
    // Initial properties are set before the components complete, so the panes have their sources
    // from the start. A component that is not ready leaves root null, which the cast below turns
    // into the error exit.
    std::unique_ptr<QObject> root(
        component.isReady() ? component.createWithInitialProperties(
                                  {{"channelPreview", QVariant::fromValue(&liveSource)},
                                   {"trailerPreview", QVariant::fromValue(&trailerSource)}})
                            : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) return fail("cannot show the previews scene: " + component.errorString());
    ShotWindow shown(*item, width, height);
    QQuickWindow& window = shown.window();
    // A reference to the live counter, so the wait below and grab both see later swaps.
    int& swapped = shown.swapped();
    spinUntil([&] { return swapped >= 2; }, 5000);

    // One player at a time: the trailer takes over from the channel preview, so each state
    // runs its steps in turn.
    const auto playTrailer = [&] {
      const std::string url =
          server.url(test_panel::MediaServer::kSolidColourFilePrefix + std::string("3.ts"));
      support::blockingWait(trailer->playNow({"movie:3"}, std::nullopt, url));
    };
    // All three tests are needed: the stream id alone changes before the matching player exists,
    // and a player may exist before it has a picture.
    const auto previewShows = [&](std::int64_t id) {
      return spinUntil(
          [&] {
            return preview->previewStream() && preview->previewStream()->streamId == id &&
                   preview->controller() && preview->controller()->value().hasPicture();
          },
          20000);
    };
    // Declared outside the handover branch because the player taken over has to live until the
    // picture is grabbed.
    std::optional<LivePreviewHandoff> handoff;
    if (state == QLatin1String("trailer")) playTrailer();
    if (state == QLatin1String("handover")) {
      playTrailer();
      // Waits for the trailer to be cancelled before the live preview starts below, which keeps to
      // one player at a time.
      support::blockingWait(trailer->cancelPreview());
    }
    if (state == QLatin1String("change") || state == QLatin1String("handover")) {
      detached(preview->startPreviewNow(channel(1)));
      previewShows(1);
    }
    if (state == QLatin1String("change")) {
      // Kept for comparison: just after the second start the stream already names channel 2 while
      // the controller is still channel 1's and has a picture, so previewShows(2) alone would hold
      // too early.
      const auto first = preview->controller();
      detached(preview->startPreviewNow(channel(2)));
      // The row changes at once; the player only once channel 2 has started.
      spinUntil([&] { return preview->controller() != first && previewShows(2); }, 20000);
      // The pane keeps channel 1 until channel 2's surface has settled on a frame.
      QElapsedTimer clock;
      clock.start();
      // Looks at one pixel, (320, 360) in a 1280x720 grab. The position comes from the image
      // because a grab is in device pixels and may be larger than width by height. A timeout is
      // only printed and does not change the exit code.
      const bool green = spinUntil(
          [&] {
            const QImage image = window.grabWindow();
            return !image.isNull() &&
                   image.pixelColor(image.width() / 4, image.height() / 2).green() > 200;
          },
          15000);
      std::fprintf(stderr, "shot: channel 2 %s after %lld ms\n", green ? "shown" : "not shown",
                   static_cast<long long>(clock.elapsed()));
    }
    if (state == QLatin1String("handover")) {
      spinUntil([] { return false; }, 1000);
      // From here the scene owns the handed-over controller and must dispose it itself, as it does
      // after the grab.
      handoff = preview->takeHandoffFor(channel(1));
    }
    // The panes keep the old picture for a moment after the new one is drawn.
    spinUntil([] { return false; }, 1500);
    code = grab(window, swapped);
    // The QML items go before the handed-over controller is disposed, so nothing on screen still
    // shows its player.
    root.reset();
    if (handoff) support::blockingWait(handoff->controller->dispose());
  }
  // Runs for every state, including those that never played a trailer. The controllers are
  // disposed before the gate stops what is left and the registry releases its connections.
  support::blockingWait(trailer->cancelPreview());
  trailer->dispose();
  preview->dispose();
  support::blockingWait(gate.stopAll());
  support::blockingWait(PlaybackConnectionRegistry::releaseAll());
  spinUntil([] { return false; }, 300);
  return code;
}

}  // namespace tarvio::shot
