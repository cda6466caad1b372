/*
 * Every operation becomes a task on a single-thread pool, and each task holds its own reference to
 * the shared descriptor, hash and failure slot. The append method only queues a task and remembers
 * its future and size; settle awaits those futures from the oldest on. The first exception a task
 * throws is kept in the shared state, makes later tasks return without work, and is rethrown on
 * the calling side after its waits. Await open before the first append, because the tasks write to
 * the descriptor it sets, and await flush or close before digest.
 */
#include "offline/offline_chunk_writer.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoro/QCoroFuture>

#include <QtConcurrent/QtConcurrent>

#include "support/errors/file_system_error.h"
#include "support/errors/os_error.h"

namespace tarvio::offline {

namespace {

// Windows opens a file in text mode unless told otherwise, which would change the bytes.
#ifdef _WIN32
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
#else
constexpr int kOpenFlags = O_CLOEXEC;
#endif

// The code comes in by value, so errno is read before building the exception can change it.
[[noreturn]] void failWith(int code, const char* what) {
  throw support::FileSystemError(support::FileSystemFailure::other, what,
                                 support::OsError(code, what));
}

}  // namespace

// OpenSSL's SHA-256 (several times faster than Qt's own where the processor has SHA
// instructions: the digest must keep up with a loopback transfer).
class Sha256 {
 public:
  Sha256() : m_ctx(EVP_MD_CTX_new()) { reset(); }
  ~Sha256() { EVP_MD_CTX_free(m_ctx); }
  // A copy would hold the same context pointer and free it twice.
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Initialising a used context starts it over, so one context serves every open and truncate.
  void reset() { EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr); }
  void addData(QByteArrayView data) {
    EVP_DigestUpdate(m_ctx, data.data(), static_cast<std::size_t>(data.size()));
  }
  // The digest so far; the running input goes on unchanged.
  QByteArray result() const {
    // Finalising ends a context, so it is done on a copy and more data can still be added to the
    // running one.
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    EVP_MD_CTX_copy_ex(copy, m_ctx);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(copy, out, &length);
    EVP_MD_CTX_free(copy);
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(length));
  }

 private:
  EVP_MD_CTX* m_ctx;
};

// Touched by the worker thread only, except `failure` (under the mutex) and the digest, which
// the UI reads after a flush has waited for every task.
struct OfflineChunkWriter::Shared {
  int fd = -1;
  Sha256 hash;
  std::mutex mutex;
  std::exception_ptr failure;
  std::int64_t length = 0;

  // One write may take only part of the data: if 60 of 100 bytes are accepted, the pointer moves
  // on by 60 and the loop goes on with 40. A call interrupted by a signal is repeated.
  void writeAll(const char* data, std::int64_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
      if (n < 0) {
        if (errno == EINTR) continue;
        failWith(errno, "cannot write the offline work file");
      }
      data += n;
      size -= n;
    }
  }
};

OfflineChunkWriter::OfflineChunkWriter() : m_shared(std::make_shared<Shared>()) {
  // One thread keeps the tasks in order and lets them use the descriptor, hash and length without
  // a lock.
  m_pool.setMaxThreadCount(1);
  // A negative timeout keeps the thread alive between chunks.
  m_pool.setExpiryTimeout(-1);
}

OfflineChunkWriter::~OfflineChunkWriter() {
  // Queued tasks may still write to the descriptor, so they must end before it is closed.
  m_pool.waitForDone();
  if (m_shared->fd >= 0) ::close(m_shared->fd);
}

// The failure is never cleared, so each later settle or run throws it again.
void OfflineChunkWriter::rethrowFailure() const {
  std::lock_guard lock(m_shared->mutex);
  if (m_shared->failure) std::rethrow_exception(m_shared->failure);
}

QCoro::Task<void> OfflineChunkWriter::run(std::function<void(Shared&)> work) {
  auto shared = m_shared;
  QFuture<void> done = QtConcurrent::run(&m_pool, [shared, work = std::move(work)] {
    {
      // The lock covers only this check: the catch block below takes the same mutex, which is not
      // recursive.
      std::lock_guard lock(shared->mutex);
      if (shared->failure) return;
    }
    try {
      work(*shared);
    } catch (...) {
      std::lock_guard lock(shared->mutex);
      shared->failure = std::current_exception();
    }
  });
  co_await done;
  rethrowFailure();
}

QCoro::Task<void> OfflineChunkWriter::open(QString path) {
  const QByteArray file = path.toLocal8Bit();
  // Named before the await: GCC 12 ends a temporary made inside a co_await expression twice.
  std::function<void(Shared&)> work = [file](Shared& s) {
    // There is no O_TRUNC here, so the bytes of an earlier, partial transfer stay.
    s.fd = ::open(file.constData(), O_WRONLY | O_CREAT | kOpenFlags, 0644);
    if (s.fd < 0) failWith(errno, "cannot open the offline work file");
    // The first descriptor is write-only, so hashing the existing bytes needs a second one.
    const int reader = ::open(file.constData(), O_RDONLY | kOpenFlags);
    if (reader < 0) failWith(errno, "cannot read the offline work file");
    s.hash.reset();
    s.length = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
      const ssize_t n = ::read(reader, buffer.data(), static_cast<std::size_t>(buffer.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Saved first, since closing the reader may change errno.
        const int code = errno;
        ::close(reader);
        failWith(code, "cannot read the offline work file");
      }
      if (n == 0) break;
      s.hash.addData(QByteArrayView(buffer.constData(), n));
      s.length += n;
    }
    ::close(reader);
    // Writes would otherwise start at offset 0 and overwrite the bytes just hashed.
    if (::lseek(s.fd, 0, SEEK_END) < 0) failWith(errno, "cannot seek the offline work file");
  };
  co_await run(std::move(work));
  m_length = m_shared->length;
  m_open = true;
  m_opened = true;
}

QCoro::Task<void> OfflineChunkWriter::truncate() {
  co_await flush();
  std::function<void(Shared&)> work = [](Shared& s) {
    if (::ftruncate(s.fd, 0) != 0) failWith(errno, "cannot empty the offline work file");
    // Truncating does not move the write offset; without the seek the next chunk would land behind
    // a gap of zeros.
    if (::lseek(s.fd, 0, SEEK_SET) < 0) failWith(errno, "cannot seek the offline work file");
    s.hash.reset();
    s.length = 0;
  };
  co_await run(std::move(work));
  m_length = 0;
}

void OfflineChunkWriter::append(QByteArray chunk) {
  const auto size = static_cast<std::int64_t>(chunk.size());
  auto shared = m_shared;
  QFuture<void> done = QtConcurrent::run(&m_pool, [shared, chunk = std::move(chunk)] {
    {
      std::lock_guard lock(shared->mutex);
      if (shared->failure) return;
    }
    try {
      shared->writeAll(chunk.constData(), chunk.size());
      // Hashed only after the whole chunk was written, so the digest does not run ahead of a
      // failed write.
      shared->hash.addData(chunk);
      shared->length += chunk.size();
    } catch (...) {
      std::lock_guard lock(shared->mutex);
      shared->failure = std::current_exception();
    }
  });
  m_pending.emplace_back(std::move(done), size);
  m_pendingBytes += size;
  m_length += size;
}

QCoro::Task<void> OfflineChunkWriter::settle(std::int64_t maxPending) {
  // With three chunks of 4 MiB queued and a limit of 8 MiB, one is awaited (12 falls to 8) and the
  // loop ends.
  while (!m_pending.empty() && m_pendingBytes > maxPending) {
    auto [done, size] = std::move(m_pending.front());
    m_pending.pop_front();
    m_pendingBytes -= size;
    co_await done;
  }
  rethrowFailure();
}

QCoro::Task<void> OfflineChunkWriter::flush() { co_await settle(0); }

QCoro::Task<void> OfflineChunkWriter::close() {
  if (!m_open) co_return;
  std::exception_ptr failure;
  try {
    co_await flush();
  } catch (...) {
    failure = std::current_exception();
  }
  m_open = false;
  std::function<void(Shared&)> work = [](Shared& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
  };
  co_await run(std::move(work));
  if (failure) std::rethrow_exception(failure);
}

std::optional<std::string> OfflineChunkWriter::digest() const {
  // Tests m_opened rather than m_open, so the digest can still be read after close.
  if (!m_opened) return std::nullopt;
  return m_shared->hash.result().toHex().toStdString();
}

}  // namespace tarvio::offline
