#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// A blurred rounded box behind a card or a mark: its glow or shadow. The item is the box
// grown by the blur on every side; the blurred picture is made once per size and look.
class SoftShadow : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
  Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
  Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY lookChanged)
  Q_PROPERTY(double spread READ spread WRITE setSpread NOTIFY lookChanged)

 public:
  explicit SoftShadow(QQuickItem* parent = nullptr);

  QColor color() const { return m_color; }
  void setColor(const QColor& c);
  double cornerRadius() const { return m_corner; }
  void setCornerRadius(double r);
  double blur() const { return m_blur; }
  void setBlur(double b);
  double spread() const { return m_spread; }
  void setSpread(double s);
  // How far the item reaches past the box it shadows.
  Q_INVOKABLE double reach() const { return 2 * m_blur + m_spread; }

  void paint(QPainter* painter) override;

 signals:
  void lookChanged();

 private:
  void changeLook();
  QColor m_color{0, 0, 0, 128};
  double m_corner = 12;
  double m_blur = 12;
  double m_spread = 0;
};

}  // namespace tarvio::shell
