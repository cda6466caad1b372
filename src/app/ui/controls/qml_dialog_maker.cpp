/*
 * Creates a QML dialog object for a window and hands its ownership to the caller, who opens it.
 * Both makeQmlDialog() overloads reduce their arguments to an engine, a QML context and a start
 * item, then share make(), which creates the object in two phases.
 */
#include "ui/controls/qml_dialog_maker.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

namespace tarvio::ui {
namespace {

std::unique_ptr<QObject> make(QQmlEngine* engine, QQmlContext* context, QQuickItem* start,
                              const char* url) {
  if (engine == nullptr || start == nullptr || start->window() == nullptr) return nullptr;
  QQmlComponent component(engine, QUrl(QString::fromLatin1(url)));
  // Component.onCompleted waits for completeCreate(), so the parent set in between is already
  // there when it runs.
  std::unique_ptr<QObject> dialog(component.beginCreate(context));
  if (!dialog) return nullptr;
  // Its window comes from the item it starts on; it then moves to the window's overlay.
  dialog->setProperty("parent", QVariant::fromValue(start));
  component.completeCreate();
  return dialog;
}

}  // namespace

std::unique_ptr<QObject> makeQmlDialog(QQuickItem* context, const char* url) {
  if (context == nullptr) return nullptr;
  return make(qmlEngine(context), qmlContext(context), context, url);
}

std::unique_ptr<QObject> makeQmlDialog(QQuickWindow* window, QObject* creator, const char* url) {
  if (window == nullptr || creator == nullptr) return nullptr;
  return make(qmlEngine(creator), qmlContext(creator), window->contentItem(), url);
}

}  // namespace tarvio::ui
