#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tarvio::ui {

// The answer to a picture address that may not leave the program: it fails on the next turn of
// the loop without reading anything. Qt's own reply for an unknown scheme reports a second error
// (and warns) when it is aborted before it started, as an image cancelled at once does.
class RefusedPictureReply : public QNetworkReply {
 public:
  RefusedPictureReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                      QObject* parent);

  // Ends at once as cancelled; nothing once ended.
  void abort() override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;

 private:
  void end();
};

}  // namespace tarvio::ui
