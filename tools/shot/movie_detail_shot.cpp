/*
 * Prepares two scenes. One picks a listed movie and opens its detail page through the program's
 * own router; the other loads a QML scene of poster tiles into a separate window and passes that
 * window to a grab callback. Both wait with spinUntil, which gives up after a limit, so a wait
 * that ends does not prove its condition was met.
 */
#include "movie_detail_shot.h"

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/catalogue/vod_providers.h"
#include "frame/routes/router_providers.h"
#include "shot_window.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "ui/images/picture_loader.h"

namespace tarvio::shot {

bool openMovieDetail(support::state::ProviderContainer& container, QString* error) {
  const auto repository = container.read(frame::vodRepositoryProvider);
  if (!repository) {
    *error = QStringLiteral("no movies without a session");
    return false;
  }
  const auto listed = support::blockingWait(repository->getMoviesForCategory("101", "Movies 1"));
  if (listed.empty()) {
    *error = QStringLiteral("the first movie category is empty");
    return false;
  }
  const data::VodStream movie = listed.front();
  // Saved before the page opens, so the position is already stored when the page asks for it: 307
  // of 5400 is a little under 6 %.
  support::blockingWait(repository->saveWatchProgress(movie, 307, 5400));
  const auto router = container.read(frame::appRouterProvider);
  const std::string location = "/movies/" + std::to_string(movie.streamId);
  // The listed record travels with the path; a stream id of 42 gives "/movies/42".
  router->push(location, movie);
  spinUntil([&] { return router->location() == location; }, 3000);
  // Compared again because the wait may have ended at its limit; the result is then false.
  return router->location() == location;
}

int posterTilesShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab) {
  test_panel::TestPanel panel;
  panel.start();
  panel.servePictureAddresses();
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  ui::PictureLoader::installOn(engine, ui::PictureLoader::programLoader());
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tools/shot/PosterTilesScene.qml")));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{QStringLiteral("pictureBase"), QString::fromStdString(panel.baseUrl())}}));
  // Null both when the component failed to load and when its root is not a QQuickItem.
  auto* item = qobject_cast<QQuickItem*>(root.get());
  if (!item) {
    qWarning("%s", qPrintable(component.errorString()));
    return 1;
  }
  int code = 0;
  {
    ShotWindow shown(*item, width, height);
    spinUntil([&] { return shown.swapped() >= 1; }, 5000);
    // The posters the panel serves, then a frame with them.
    spinUntil([&] { return panel.pictureRequests() >= 6; }, 5000);
    // The condition never holds, so this always runs its full time. The request count above shows
    // only that pictures were asked for, not that they have been drawn.
    spinUntil([] { return false; }, 800);
    code = grab(shown.window(), shown.swapped());
    // Deletes the scene while its window and the engine still exist; `shown` leaves scope just
    // after.
    root.reset();
  }
  panel.stop();
  return code;
}

}  // namespace tarvio::shot
