#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QThreadPool>

namespace tarvio::offline {

// The work file of one transfer and the SHA-256 of its whole contents. Writes and hashing run on
// one worker thread of its own, in the order they were asked for, so the UI loop only hands
// chunks over; `settle` bounds what waits in memory. A failed write (a full disk, say) is thrown
// as support::FileSystemError carrying the errno by the next settle, flush or close. UI thread
// only; every task must have ended (close awaited) before the writer goes.
class OfflineChunkWriter {
 public:
  OfflineChunkWriter();
  ~OfflineChunkWriter();
  OfflineChunkWriter(const OfflineChunkWriter&) = delete;
  OfflineChunkWriter& operator=(const OfflineChunkWriter&) = delete;

  // Opens (or makes) the file and hashes the bytes it already holds; the length is theirs.
  QCoro::Task<void> open(QString path);
  // Empties the file and starts the digest anew.
  QCoro::Task<void> truncate();
  // Queued behind earlier chunks; length() counts it at once.
  void append(QByteArray chunk);
  // Waits until at most maxPending bytes are queued.
  QCoro::Task<void> settle(std::int64_t maxPending);
  // Waits until every queued chunk is in the file.
  QCoro::Task<void> flush();
  // Flushes and closes the file (the digest stays); again is a no-op.
  QCoro::Task<void> close();

  std::int64_t length() const { return m_length; }
  // Lower-case hexadecimal digest of the whole file; none before open. After flush only.
  std::optional<std::string> digest() const;

 private:
  struct Shared;
  QCoro::Task<void> run(std::function<void(Shared&)> work);
  void rethrowFailure() const;

  std::shared_ptr<Shared> m_shared;
  QThreadPool m_pool;
  std::deque<std::pair<QFuture<void>, std::int64_t>> m_pending;
  std::int64_t m_pendingBytes = 0;
  std::int64_t m_length = 0;
  bool m_open = false;
  bool m_opened = false;
};

}  // namespace tarvio::offline
