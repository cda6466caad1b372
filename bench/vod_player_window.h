#pragma once

// The movie player's screen in its own window, made as the root navigator makes it on a push,
// over a signed-in shot::VodPlayerSession; for the movie player's benchmarks.
#include <atomic>
#include <cstdio>
#include <memory>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "bench_basics.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_player.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "vod/vod_player_screen_view_model.h"
#include "vod_player_session.h"

namespace tarvio::bench {

class VodPlayerWindow {
 public:
  VodPlayerWindow(int width, int height, const char* bench)
      : m_width(width), m_height(height), m_bench(bench) {
    window.setColor(Qt::black);
    window.resize(width, height);
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [this] { ++m_swaps; }, Qt::DirectConnection);
    window.show();
  }

  // Makes the screen for the session's stored playback; false when it cannot be made.
  bool open(shot::VodPlayerSession& session) {
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Tarvio/Vod/VodPlayerScreen.qml")));
    const QVariantMap initial{
        {QStringLiteral("services"), QVariant::fromValue(session.services())}};
    m_root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
    if (!m_root) {
      std::fprintf(stderr, "%s: %s\n", m_bench, qPrintable(component.errorString()));
      return false;
    }
    m_root->setParentItem(window.contentItem());
    m_root->setSize(QSizeF(m_width, m_height));
    m_root->forceActiveFocus();
    screen = m_root->findChild<vod::VodPlayerScreenViewModel*>();
    return screen != nullptr;
  }

  std::shared_ptr<playback::AppVideoController> player() const {
    return screen && screen->controller() ? screen->controller()->player() : nullptr;
  }

  double positionSecs() const {
    const auto p = player();
    return p ? static_cast<double>(p->value().position.count()) / 1000.0 : 0;
  }

  // The current player has its first picture.
  bool pictured() const {
    const auto p = player();
    return screen->ready() && p && p->value().hasPicture();
  }

  // A frame swapped after this call, within `limitMs`.
  bool nextSwap(int limitMs) {
    const int at = m_swaps;
    return waitFor([&] { return m_swaps > at; }, limitMs);
  }

  // Waits for the first picture, then for the swap of a frame drawn after it.
  bool firstFrame(int limitMs) {
    return waitFor([this] { return screen && pictured(); }, limitMs) && nextSwap(2000);
  }

  // A press and a release, as the window gets them.
  void key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
  }

  // What the engine says of its video, for a run whose picture never came.
  QString engineVideo() const {
    const auto p = player();
    playback::MpvPlayer* mpv = p ? p->mpvPlayer() : nullptr;
    if (!mpv) return QStringLiteral("no engine");
    const auto read = [mpv](const char* name) { return mpv->getString(name).value_or("?"); };
    return QStringLiteral("vid %1, vo %2, current-vo %3")
        .arg(read("vid"), read("vo"), read("current-vo"));
  }

  // The screen goes, and every player and connection with it.
  void close() {
    m_root.reset();
    screen = nullptr;
    support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
    support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  }

  QQuickWindow window;
  vod::VodPlayerScreenViewModel* screen = nullptr;

 private:
  int m_width;
  int m_height;
  const char* m_bench;
  QQmlEngine m_engine;
  std::unique_ptr<QQuickItem> m_root;
  std::atomic<int> m_swaps = 0;
};

}  // namespace tarvio::bench
