#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// One of our own pictures (a qrc: resource), painted into the item's texture once per size: the
// splash's pictures. A QML Image keeps its texture in the window's picture cache past the page,
// which the splash, shown once, does not need.
class StillPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
  // Fills the item and crops what stands over (true), or fits inside it (false).
  Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY sourceChanged)

 public:
  explicit StillPicture(QQuickItem* parent = nullptr);
  // Decodes `sources` (qrc: pictures) on the thread pool now; a picture given one of them later
  // takes it decoded (waiting while it is not done) instead of decoding it on the UI thread. The
  // program's start decodes the splash's pictures so while the database opens.
  static void prefetch(const QStringList& sources);
  QString source() const { return m_source; }
  void setSource(const QString& source);
  bool crop() const { return m_crop; }
  void setCrop(bool crop);
  bool loaded() const { return !m_image.isNull(); }
  void paint(QPainter* painter) override;

 signals:
  void sourceChanged();
  void cropChanged();

 private:
  QString m_source;
  QImage m_image;
  bool m_crop = false;
};

}  // namespace tarvio::shell
