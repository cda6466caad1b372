#include "ui/controls/qml_dialog_maker.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

namespace tarvio::ui {

std::unique_ptr<QObject> makeQmlDialog(QQuickItem* context, const char* url) {
  QQmlEngine* engine = context != nullptr ? qmlEngine(context) : nullptr;
  if (engine == nullptr || context->window() == nullptr) return nullptr;
  QQmlComponent component(engine, QUrl(QString::fromLatin1(url)));
  std::unique_ptr<QObject> dialog(component.beginCreate(qmlContext(context)));
  if (!dialog) return nullptr;
  // Its window comes from the item it starts on; it then moves to the window's overlay.
  dialog->setProperty("parent", QVariant::fromValue(context));
  component.completeCreate();
  return dialog;
}

}  // namespace tarvio::ui
