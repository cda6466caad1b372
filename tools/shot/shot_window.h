#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::shot {

// A black window showing one scene's root item at the window's size; counts the frames it has
// swapped, so a grab can wait for the next one.
class ShotWindow {
 public:
  ShotWindow(QQuickItem& item, int width, int height) {
    m_window.setColor(Qt::black);
    m_window.resize(width, height);
    item.setParentItem(m_window.contentItem());
    item.setSize(QSizeF(width, height));
    m_window.show();
    QObject::connect(&m_window, &QQuickWindow::frameSwapped, &m_window, [this] { ++m_swapped; });
  }

  QQuickWindow& window() { return m_window; }
  int& swapped() { return m_swapped; }

 private:
  QQuickWindow m_window;
  int m_swapped = 0;
};

}  // namespace tarvio::shot
