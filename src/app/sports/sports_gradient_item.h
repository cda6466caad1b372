#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::sports {

// A rounded box filled with a two-colour gradient from its top left to its bottom right (or
// top to bottom), with an optional border: Qt Quick's own gradients run only along an axis.
class SportsGradientItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor from READ from WRITE setFrom NOTIFY lookChanged)
  Q_PROPERTY(QColor to READ to WRITE setTo NOTIFY lookChanged)
  Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY lookChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged)
  Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged)
  // More than two colours: they replace from and to, at the stops (evenly spread without).
  Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY lookChanged)
  Q_PROPERTY(QList<double> stops READ stops WRITE setStops NOTIFY lookChanged)

 public:
  explicit SportsGradientItem(QQuickItem* parent = nullptr);

  QColor from() const { return m_from; }
  void setFrom(const QColor& c);
  QColor to() const { return m_to; }
  void setTo(const QColor& c);
  bool vertical() const { return m_vertical; }
  void setVertical(bool vertical);
  double radius() const { return m_radius; }
  void setRadius(double r);
  QColor borderColor() const { return m_borderColor; }
  void setBorderColor(const QColor& c);
  double borderWidth() const { return m_borderWidth; }
  void setBorderWidth(double w);
  QList<QColor> colors() const { return m_colors; }
  void setColors(const QList<QColor>& colors);
  QList<double> stops() const { return m_stops; }
  void setStops(const QList<double>& stops);

  void paint(QPainter* painter) override;

 signals:
  void lookChanged();

 private:
  void changed();

  QColor m_from{Qt::transparent};
  QColor m_to{Qt::transparent};
  bool m_vertical = false;
  double m_radius = 0;
  QColor m_borderColor{Qt::transparent};
  double m_borderWidth = 0;
  QList<QColor> m_colors;
  QList<double> m_stops;
};

}  // namespace tarvio::sports
