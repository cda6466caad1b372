#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "live_player_shot.h"

namespace tarvio::bench {

// The live player's screen over a signed-in LivePlayerShot session, in its own window of the
// given size (not yet shown); the benchmark named `bench` ends when the screen cannot be made.
struct LivePlayerWindow {
  QQuickWindow window;
  QQmlEngine engine;
  std::unique_ptr<QQuickItem> root;

  LivePlayerWindow(shot::LivePlayerShot& session, int width, int height, const char* bench) {
    window.setColor(Qt::black);
    window.resize(width, height);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tarvio/Live/LivePlayerScreen.qml")));
    const QVariantMap initial{
        {QStringLiteral("services"), QVariant::fromValue(session.services())}};
    root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
    if (!root) {
      std::fprintf(stderr, "%s: %s\n", bench, qPrintable(component.errorString()));
      std::exit(1);
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(width, height));
  }
};

}  // namespace tarvio::bench
