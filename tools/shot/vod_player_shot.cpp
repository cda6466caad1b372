/*
 * Signs in to a test panel, queues the first series' opening episode with the second as its next,
 * and opens the player scene in a window of its own. Once the player is ready, the view's name
 * picks what to bring up before the caller's grab runs. The scene is then taken down before the
 * playback connections are released, and a last wait lets remaining timers run out.
 */
#include "vod_player_shot.h"

#include <memory>
#include <string>
#include <vector>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/catalogue/series_providers.h"
#include "frame/routes/router_providers.h"
#include "playback/playback_connection_registry.h"
#include "shot_window.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "vod/vod_player_screen_view_model.h"
#include "vod_player_session.h"

namespace tarvio::shot {

namespace {

// Prints the reason and gives 2, so a caller can report and return in one statement.
int failure(const QString& reason) {
  fprintf(stderr, "shot: %s\n", qPrintable(reason));
  return 2;
}

}  // namespace

int vodPlayerShot(const QString& view, int width, int height,
                  const std::function<int(QQuickWindow&, int&)>& grab) {
  VodPlayerSession session;
  QString error;
  if (!session.start(&error)) return failure(error);
  support::state::ProviderContainer* container = &session.container();
  test_panel::TestPanel& panel = session.panel();
  // Needs a catalogue with at least one series, as front() on an empty list is undefined.
  const auto& series = panel.catalogue().series().front();
  std::vector<data::SeriesEpisode> episodes;
  try {
    const auto info =
        support::blockingWait(container->future(frame::seriesInfoProvider(series.seriesId)));
    episodes = info.orderedEpisodes(series.seriesId, series.name);
  } catch (const std::exception& e) {
    return failure(QStringLiteral("no series information: %1").arg(e.what()));
  }
  // The first episode plays and the second is the next one, so a single episode cannot show the
  // countdown.
  if (episodes.size() < 2) return failure(QStringLiteral("the series has no next episode"));
  frame::EpisodePlaybackRequest request;
  request.nextEpisode = episodes[1];
  request.browsePlaylist.emplace();
  for (const auto& e : episodes)
    request.browsePlaylist->push_back(frame::seriesEpisodeToVodStream(e));
  request.browseListTitle = series.name;
  // The playback session is set before the route is pushed, so the player finds its episode when
  // it opens.
  frame::setEpisodePlaybackSession(*container, episodes[0],
                                   frame::seriesEpisodeToVodStream(episodes[0]), request);
  container->read(frame::appRouterProvider)->push("/vod-player");
  // The standard players and timers; the position saver's wait ends within the wind-down.
  vod::VodPlayerScreenViewModel::setOptionsForTesting([] {
    vod::VodPlayerScreenViewModel::Options options;
    options.progressInterval = std::chrono::milliseconds(1000);
    return options;
  });

  int code = 0;
  {
    // The inner block ends the window, the scene and the engine before the connections are
    // released below.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tools/shot/VodPlayerScene.qml")));
    QVariantMap initial;
    initial.insert("services", QVariant::fromValue(session.services()));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(initial));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) return failure(component.errorString());
    ShotWindow shown(*item, width, height);
    auto* screen = item->findChild<vod::VodPlayerScreenViewModel*>();
    if (!screen) return failure(QStringLiteral("no movie player in the scene"));
    // A player that never gets ready does not end the shot: the picture is still taken, so the
    // error can be seen, and the code stays 2.
    if (!spinUntil([&] { return screen->ready(); }, 20000)) {
      code = failure(QStringLiteral("the episode does not play: ") + screen->errorText());
    }
    // A condition that is never true makes this a plain pause that keeps the event loop running.
    spinUntil([] { return false; }, 1500);
    if (view == QLatin1String("countdown")) {
      // Jumps close to the end so that the countdown comes up by itself: with a slider maximum of
      // 60000 it lands on 48000.
      screen->controls()->seekToValue(
          static_cast<double>(screen->controls()->sliderMaximum() - 12000));
      spinUntil([&] { return screen->countdownActive(); }, 5000);
      spinUntil([] { return false; }, 1200);
    } else if (view == QLatin1String("landscape")) {
      screen->openLandscapeBrowse();
      spinUntil([] { return false; }, 500);
    } else if (view == QLatin1String("quick-list")) {
      screen->openQuickList();
      spinUntil([] { return false; }, 800);
    } else if (view == QLatin1String("options")) {
      screen->showPlayerOptions();
      spinUntil([] { return false; }, 800);
    }
    const int grabbed = grab(shown.window(), shown.swapped());
    // An earlier failure outranks the grab's own result.
    if (code == 0) code = grabbed;
    root.reset();
  }
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  // The players' last timed steps (the saver, the later audio checks) end first.
  spinUntil([] { return false; }, 6000);
  vod::VodPlayerScreenViewModel::setOptionsForTesting({});
  return code;
}

}  // namespace tarvio::shot
