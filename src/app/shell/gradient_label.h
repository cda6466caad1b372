/*
 * A painted Qt Quick item that shows one line of text and carries the text's style as QML
 * properties. The seven properties share the lookChanged signal, so a QML binding to one of them
 * is evaluated again when another changes. font() and relayout() are private helpers beside the
 * paint override.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// One line of display text filled with a horizontal gradient, with a soft glow of its own
// shape behind it (the brand names). Sizes itself to the text.
class GradientLabel : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
  Q_PROPERTY(double pixelSize READ pixelSize WRITE setPixelSize NOTIFY lookChanged)
  Q_PROPERTY(double letterSpacing READ letterSpacing WRITE setLetterSpacing NOTIFY lookChanged)
  Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY lookChanged)
  Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY lookChanged)
  Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY lookChanged)
  Q_PROPERTY(double glowBlur READ glowBlur WRITE setGlowBlur NOTIFY lookChanged)

 public:
  explicit GradientLabel(QQuickItem* parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString& t);
  double pixelSize() const { return m_pixelSize; }
  void setPixelSize(double s);
  double letterSpacing() const { return m_spacing; }
  void setLetterSpacing(double s);
  int weight() const { return m_weight; }
  void setWeight(int w);
  QList<QColor> colors() const { return m_colors; }
  void setColors(const QList<QColor>& c);
  QColor glowColor() const { return m_glow; }
  void setGlowColor(const QColor& c);
  double glowBlur() const { return m_glowBlur; }
  void setGlowBlur(double b);

  // Qt Quick calls this on the render thread while the GUI thread is blocked, when the item has
  // been marked dirty with update().
  void paint(QPainter* painter) override;

 signals:
  void lookChanged();

 private:
  QFont font() const;
  void relayout();
  QString m_text;
  double m_pixelSize = 15;
  double m_spacing = 0;
  int m_weight = 800;
  // A single white entry, so the list is not empty before QML assigns colours.
  QList<QColor> m_colors{Qt::white};
  // Starts fully transparent and with no blur, so a glow has to be asked for.
  QColor m_glow{Qt::transparent};
  double m_glowBlur = 0;
};

}  // namespace tarvio::shell
