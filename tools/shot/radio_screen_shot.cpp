/*
 * Opens the radio screen over a loopback station directory and steers its view model to the
 * requested view. Each step runs only while code is 0, so the first failure skips the later steps,
 * yet the screen is grabbed anyway and that failure is returned. Every view except genres also
 * plays the first listed station.
 */
#include "radio_screen_shot.h"

#include <memory>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "data/local/database_helper.h"
#include "radio/radio_browser_view_model.h"
#include "radio/radio_screen_view_model.h"
#include "radio_shot_player.h"
#include "shot_window.h"
#include "spin_until.h"
#include "test_panel/radio/radio_directory_panel.h"

namespace tarvio::shot {

int radioScreenShot(int width, int height, RadioScreenView view,
                    const std::function<int(QQuickWindow&, int&)>& grab) {
  test_panel::RadioDirectoryPanel directory;
  test_panel::RadioDirectoryPanel::trustInThisProcess();
  // Must come before directoryRepository, which reads the directory's base address and copies its
  // port when it is called.
  directory.start();
  RadioShotPlayer radio;
  auto repository = radio.directoryRepository(directory);
  QString error;
  if (!radio.start({radio::radioBrowserRepositoryProvider.overrideWithValue(repository)}, &error)) {
    return radioShotFailure(error);
  }

  int code = 0;
  QQmlEngine engine;
  auto root =
      radio.create(engine, QUrl(QStringLiteral("qrc:/Tarvio/Radio/RadioScreen.qml")), &error);
  if (!root) return radioShotFailure(error);
  auto* item = qobject_cast<QQuickItem*>(root.get());
  {
    ShotWindow shown(*item, width, height);
    // The view model belongs to the QML screen and is read from its model property, so it must not
    // be used after root.reset().
    auto* model = item->property("model").value<radio::RadioScreenViewModel*>();
    const auto rows = [&] { return model->browser()->stationRows().count(); };
    if (!spinUntil([&] { return rows() > 2; }, 10000)) code = radioShotFailure("no stations");
    if (code == 0 && view == RadioScreenView::countries) {
      auto* browser = model->browser();
      support::blockingWait(browser->chooseModeNow(radio::RadioBrowserViewModel::Mode::Countries));
      if (!spinUntil([&] { return browser->countryRows().count() > 0; }, 10000)) {
        code = radioShotFailure("no countries");
      } else {
        // The station list may still hold the rows from the first wait, so a row count above 2
        // proves nothing alone; the wait also asks for a chosen country and a finished load.
        browser->selectCountry(0);
        if (!spinUntil(
                [&] { return browser->hasCountry() && !browser->loadingStations() && rows() > 2; },
                10000)) {
          code = radioShotFailure("no stations in the first country");
        }
      }
    }
    if (code == 0 && view == RadioScreenView::genres) {
      auto* browser = model->browser();
      support::blockingWait(browser->chooseModeNow(radio::RadioBrowserViewModel::Mode::Genres));
      if (!spinUntil([&] { return browser->genreRows().count() > 0; }, 10000)) {
        code = radioShotFailure("no genres");
      }
    }
    // stationAt(0) is dereferenced unchecked. That relies on the waits above: code is still 0 only
    // if the list had more than 2 rows.
    if (code == 0 && view != RadioScreenView::genres) {
      // The first station plays the loopback stream in place of its own address.
      auto station = radio::RadioBrowserRepository::toLiveStream(*model->browser()->stationAt(0));
      station.directSource = radio.streamUrl();
      support::blockingWait(radio.player->play(station, std::nullopt, nullptr));
      // After a failure here the title wait still runs for up to 10 seconds, and the sort picker
      // and overlay steps are then skipped.
      if (!radio.player->isPlaying()) {
        code = radioShotFailure("the station does not play: " + radio.player->error());
      }
      spinUntil([&] { return !model->browser()->stationRows().rows()[0].nowTitle.isEmpty(); },
                10000);
      spinUntil([] { return false; }, 600);
    }
    if (code == 0 && view == RadioScreenView::sortPicker) {
      model->openSortPicker();
      spinUntil([] { return false; }, 300);
    }
    if (code == 0 && view == RadioScreenView::overlay) {
      model->openFullscreen();
      // Faded in, its levels moving.
      spinUntil([] { return false; }, 900);
    }
    // The grab's own code counts only if no earlier step failed.
    const int grabbed = grab(shown.window(), shown.swapped());
    if (code == 0) code = grabbed;
    root.reset();
  }
  return code;
}

}  // namespace tarvio::shot
