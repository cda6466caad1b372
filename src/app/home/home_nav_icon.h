#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tarvio::home {

// The home cards' icons, our own rounded line drawings: "liveTv", "movie", "tvSet", "radio",
// "replay" and "soccerBall" (nothing for another name).
class HomeNavIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY iconChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY iconChanged)

 public:
  explicit HomeNavIcon(QQuickItem* parent = nullptr);
  QString kind() const { return m_kind; }
  void setKind(const QString& kind);
  QColor color() const { return m_color; }
  void setColor(const QColor& color);
  // Draws the icon into a square of side s at the origin.
  static void draw(QPainter& painter, const QString& kind, double s, const QColor& color);
  void paint(QPainter* painter) override;

 signals:
  void iconChanged();

 private:
  QString m_kind = QStringLiteral("liveTv");
  QColor m_color{Qt::white};
};

}  // namespace tarvio::home
