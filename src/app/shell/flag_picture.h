#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// A small picture drawn cover-fitted with rounded corners (a language's flag). Read from the
// resources when the source changes; `loaded` says whether it could be read.
class FlagPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY sourceChanged)
  Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY sourceChanged)

 public:
  explicit FlagPicture(QQuickItem* parent = nullptr);
  QString source() const { return m_source; }
  // A "qrc:" address or a file path.
  void setSource(const QString& source);
  bool loaded() const { return !m_picture.isNull(); }
  double cornerRadius() const { return m_corner; }
  void setCornerRadius(double r);
  void paint(QPainter* painter) override;

 signals:
  void sourceChanged();

 private:
  QString m_source;
  QImage m_picture;
  double m_corner = 2;
};

}  // namespace tarvio::shell
