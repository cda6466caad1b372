#pragma once

#include <memory>

#include <QObject>

class QQuickItem;
class QQuickWindow;

namespace tarvio::ui {

// A dialog of the QML file at `url` made in the context of `context`, starting on that item (so it
// finds its window's overlay); null when the item has no engine or window, or the file fails.
std::unique_ptr<QObject> makeQmlDialog(QQuickItem* context, const char* url);
// The same over a window: made in the QML context of `creator` (a QML-made object, such as the
// view model that asks), starting on the window's content item; null without a window, without
// an engine for the creator, or when the file fails.
std::unique_ptr<QObject> makeQmlDialog(QQuickWindow* window, QObject* creator, const char* url);

}  // namespace tarvio::ui
