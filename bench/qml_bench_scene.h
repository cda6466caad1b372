#pragma once

#include <cstdio>
#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::bench {

// A QML scene made from text and shown in its own window of the given size; `item` is null
// (and the error printed) when the text does not make an item.
struct QmlBenchScene {
  QQmlEngine engine;
  std::unique_ptr<QObject> root;
  QQuickItem* item = nullptr;
  QQuickWindow window;

  QmlBenchScene(const char* qml, int width, int height) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
    root.reset(component.create());
    item = qobject_cast<QQuickItem*>(root.get());
    if (item == nullptr) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return;
    }
    window.resize(width, height);
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(width, height));
    window.show();
  }
};

}  // namespace tarvio::bench
