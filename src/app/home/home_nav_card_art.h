#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// A home card's painted art as an item; repaints when the kind or the accent changes.
class HomeNavCardArt : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY artChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY artChanged)

 public:
  explicit HomeNavCardArt(QQuickItem* parent = nullptr);
  int kind() const { return m_kind; }
  void setKind(int kind);
  QColor accent() const { return m_accent; }
  void setAccent(const QColor& accent);
  void paint(QPainter* painter) override;

 signals:
  void artChanged();

 private:
  int m_kind = 0;
  QColor m_accent{Qt::white};
};

}  // namespace tarvio::home
