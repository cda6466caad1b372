/*
 * Plays a loopback station on the real radio player and grabs the player bar that shows it.
 * RadioShotPlayer supplies the stream, the services and the QML root; the station starts only once
 * the window has drawn.
 */
#include "radio_bar_shot.h"

#include <memory>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "data/records/live_stream.h"
#include "radio_shot_player.h"
#include "shot_window.h"
#include "spin_until.h"

namespace tarvio::shot {

int radioBarShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab) {
  RadioShotPlayer radio;
  QString error;
  if (!radio.start({}, &error)) return radioShotFailure(error);
  // Has to follow radio.start, which creates the container read here.
  auto visualizer = radio.container->read(radio::radioVisualizerControllerProvider);
  spinUntil([&] { return visualizer->isLoaded(); }, 5000);

  int code = 0;
  QQmlEngine engine;
  auto root =
      radio.create(engine, QUrl(QStringLiteral("qrc:/tools/shot/RadioBarScene.qml")), &error);
  if (!root) return radioShotFailure(error);
  auto* item = qobject_cast<QQuickItem*>(root.get());
  {
    ShotWindow shown(*item, width, height);
    spinUntil([&] { return shown.swapped() >= 1; }, 5000);
    data::LiveStream station;
    station.name = "Loopback FM";
    station.streamType = "radio_browser";
    station.directSource = radio.streamUrl();
    station.customSid = "shot";
    station.categoryName = "Pop 128 kbps";
    support::blockingWait(radio.player->play(station, std::nullopt, nullptr));
    // A failed start does not return: the picture is still taken, and this code wins over the one
    // from grab.
    if (!radio.player->isPlaying()) {
      code = radioShotFailure("the station does not play: " + radio.player->error());
    }
    spinUntil([&] { return !radio.player->icyTitle().isEmpty(); }, 10000);
    if (auto* play = item->findChild<QQuickItem*>(QStringLiteral("radioBarPlayPause"))) {
      play->forceActiveFocus();
    }
    // A few meter ticks, so the visualizer shows levels.
    spinUntil([] { return false; }, 600);
    const int grabbed = grab(shown.window(), shown.swapped());
    if (code == 0) code = grabbed;
    // The root goes before the window and the engine, and before RadioShotPlayer's destructor
    // frees the services the root was given.
    root.reset();
  }
  return code;
}

}  // namespace tarvio::shot
