#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::radio {

// One of the radio's small icons (`drawRadioIcon`: the controls', the mode chips' and the
// genres'), drawn on a 24-unit grid scaled to the item. An unknown kind draws nothing.
class RadioBarIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

 public:
  explicit RadioBarIcon(QQuickItem* parent = nullptr);

  const QString& kind() const { return m_kind; }
  void setKind(const QString& kind);
  const QColor& color() const { return m_color; }
  void setColor(const QColor& color);

  void paint(QPainter* painter) override;

 signals:
  void kindChanged();
  void colorChanged();

 private:
  QString m_kind;
  QColor m_color = Qt::white;
};

}  // namespace tarvio::radio
