#pragma once

#include <memory>

#include <QObject>

class QQuickItem;

namespace tarvio::ui {

// A dialog of the QML file at `url` made in the context of `context`, starting on that item (so it
// finds its window's overlay); null when the item has no engine or window, or the file fails.
std::unique_ptr<QObject> makeQmlDialog(QQuickItem* context, const char* url);

}  // namespace tarvio::ui
