#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace tarvio::sports {

// A picture decoded at a width, blurred once (the shell's soft blur) and drawn covering the
// item: the blur is made again only for another picture, width or sigma, never per frame. A
// picture that fails shows nothing.
class SportsBlurredPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(double sigma READ sigma WRITE setSigma NOTIFY sourceChanged)
  Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY sourceChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  // What the last blur took, in milliseconds (shown by the benchmarks).
  Q_PROPERTY(double blurMs READ blurMs NOTIFY readyChanged)

 public:
  static constexpr int kTimeoutMs = 15000;

  explicit SportsBlurredPicture(QQuickItem* parent = nullptr);
  ~SportsBlurredPicture() override;

  QUrl source() const { return m_source; }
  void setSource(const QUrl& source);
  double sigma() const { return m_sigma; }
  void setSigma(double sigma);
  int decodeWidth() const { return m_decodeWidth; }
  void setDecodeWidth(int width);
  bool ready() const { return !m_blurred.isNull(); }
  double blurMs() const { return m_blurMs; }

  void paint(QPainter* painter) override;

 signals:
  void sourceChanged();
  void readyChanged();

 protected:
  void componentComplete() override;

 private:
  void reload();
  void onReply(QNetworkReply* reply);
  void blur();

  QUrl m_source;
  double m_sigma = 18;
  int m_decodeWidth = 200;
  QPointer<QNetworkReply> m_reply;
  QImage m_decoded;
  QImage m_blurred;
  double m_blurMs = 0;
};

}  // namespace tarvio::sports
