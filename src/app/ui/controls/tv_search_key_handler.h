#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// Wrapped around a browse page: Ctrl+F (or Meta+F), F3 and the Search key open the page's search
// from wherever the focus is inside it. Keys a control of the page handles never arrive here.
class TvSearchKeyHandler : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit TvSearchKeyHandler(QQuickItem* parent = nullptr);

  static bool isSearchShortcut(const QKeyEvent& event);

 signals:
  void search();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvio::ui
