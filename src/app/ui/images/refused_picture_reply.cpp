/*
 * Fails a request with no network traffic: the constructor records the error and queues end(), and
 * whichever comes first, that call or an abort, emits the signals.
 */
#include "ui/images/refused_picture_reply.h"

#include <QMetaObject>

namespace tarvio::ui {

RefusedPictureReply::RefusedPictureReply(QNetworkAccessManager::Operation operation,
                                         const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent) {
  setRequest(request);
  setUrl(request.url());
  setOperation(operation);
  setError(ProtocolUnknownError, QStringLiteral("Picture address refused"));
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  // Queued so that the caller has the reply and can connect to its signals before they are
  // emitted.
  QMetaObject::invokeMethod(this, &RefusedPictureReply::end, Qt::QueuedConnection);
}

void RefusedPictureReply::abort() {
  if (isFinished()) return;
  setError(OperationCanceledError, QStringLiteral("Operation canceled"));
  end();
}

qint64 RefusedPictureReply::readData(char*, qint64) { return -1; }

void RefusedPictureReply::end() {
  // After an abort the queued call still arrives and must not emit a second time.
  if (isFinished()) return;
  setFinished(true);
  emit errorOccurred(error());
  emit finished();
}

}  // namespace tarvio::ui
