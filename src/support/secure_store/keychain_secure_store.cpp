#include "support/secure_store/keychain_secure_store.h"

#include <memory>
#include <string>
#include <utility>

#include <qt6keychain/keychain.h>

#include "support/coro/wakeup.h"

namespace tarvio::support::secure_store {

namespace {

struct LaterDeleter {
  void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

// Starts the job and waits for it to finish. The wakeup is shared with the signal connection,
// so a job that finishes after its waiter is gone touches nothing freed.
QCoro::Task<void> run(QKeychain::Job& job) {
  auto done = std::make_shared<Wakeup>();
  QObject::connect(&job, &QKeychain::Job::finished, &job, [done] { done->notify(); });
  job.start();
  co_await *done;
}

// No session bus (none to launch), or no Secret Service on it.
bool unreachableService(const QString& text) {
  return text.contains(QLatin1String("dbus"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("d-bus"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("org.freedesktop.secrets"));
}

// The bus gave up waiting for the keyring's reply (a keyring that hangs): libsecret's time-out,
// or the bus's own.
bool noReply(const QString& text) {
  return text.contains(QLatin1String("Timeout was reached"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("NoReply")) ||
         text.contains(QLatin1String("did not receive a reply"), Qt::CaseInsensitive);
}

// The job's error; a keyring service that cannot be reached at all counts as none, one that
// took the call and never answered as no answer.
std::string failureText(const QKeychain::Job& job) {
  const QKeychain::Error error = job.error();
  if (error == QKeychain::OtherError && noReply(job.errorString())) {
    return SecureStoreError::kNoAnswer;
  }
  if (error == QKeychain::OtherError && unreachableService(job.errorString())) {
    return SecureStoreError::kNoKeyring;
  }
  switch (error) {
    case QKeychain::NoBackendAvailable:
      return SecureStoreError::kNoKeyring;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
      return "access denied";
    case QKeychain::NotImplemented:
      return "not supported on this platform";
    case QKeychain::CouldNotDeleteEntry:
      return "the entry could not be deleted";
    default:
      return "the keyring call failed: " + job.errorString().toStdString();
  }
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
  std::unique_ptr<QKeychain::WritePasswordJob, LaterDeleter> job(
      new QKeychain::WritePasswordJob(m_service));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(value);
  co_await run(*job);
  if (job->error() != QKeychain::NoError) throw SecureStoreError(failureText(*job));
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
  std::unique_ptr<QKeychain::ReadPasswordJob, LaterDeleter> job(
      new QKeychain::ReadPasswordJob(m_service));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  co_await run(*job);
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) throw SecureStoreError(failureText(*job));
  co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
  std::unique_ptr<QKeychain::DeletePasswordJob, LaterDeleter> job(
      new QKeychain::DeletePasswordJob(m_service));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  co_await run(*job);
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
    throw SecureStoreError(failureText(*job));
  }
}

}  // namespace tarvio::support::secure_store
