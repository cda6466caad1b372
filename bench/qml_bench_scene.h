#pragma once

#include <cstdio>
#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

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
    show(width, height);
  }

  // A QML file of a module (qrc:/…) made with initial properties, on a black window.
  QmlBenchScene(const QUrl& file, const QVariantMap& initial, int width, int height) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, file);
    root.reset(component.createWithInitialProperties(initial));
    item = qobject_cast<QQuickItem*>(root.get());
    if (item == nullptr) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return;
    }
    window.setColor(Qt::black);
    show(width, height);
  }

 private:
  void show(int width, int height) {
    window.resize(width, height);
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(width, height));
    window.show();
  }
};

}  // namespace tarvio::bench
