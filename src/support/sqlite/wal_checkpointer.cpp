#include "support/sqlite/wal_checkpointer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

#include <sqlite3.h>

namespace tarvio::support::sqlite {

namespace {

constexpr int kSqliteAutomaticFrames = 1000;

}  // namespace

struct WalCheckpointer::Shared {
  int framesPerCheckpoint = kSqliteAutomaticFrames;
  std::chrono::milliseconds quietPeriod{};
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  bool wanted = false;  // the WAL reached its threshold
  bool dirty = false;   // pages not yet checkpointed
  std::atomic<int> checkpoints{0};

  // On the writing thread, after each commit; must be cheap.
  static int committed(void* context, sqlite3*, const char*, int frames) {
    auto& shared = *static_cast<Shared*>(context);
    bool wakeNow = false;
    {
      std::lock_guard lock(shared.mutex);
      shared.dirty = true;
      if (frames >= shared.framesPerCheckpoint && !shared.wanted) {
        shared.wanted = true;
        wakeNow = true;
      }
    }
    if (wakeNow) shared.wake.notify_one();
    return SQLITE_OK;
  }

  // Whether every frame of the WAL reached the database file.
  static bool checkpoint(Database& connection) {
    int logFrames = 0;
    int done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(connection.handle(), nullptr,
                                             SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
    return rc == SQLITE_OK && done >= logFrames;
  }

  void run(std::unique_ptr<Database> connection) {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait_for(lock, quietPeriod, [this] { return stopping || wanted; });
      if (stopping) break;
      if (!wanted && !dirty) continue;
      wanted = false;
      dirty = false;
      lock.unlock();
      const bool complete = checkpoint(*connection);
      lock.lock();
      if (!complete) dirty = true;
      checkpoints.fetch_add(1);
    }
    lock.unlock();
    connection.reset();  // closing flushes too: on this thread as well
  }
};

WalCheckpointer::WalCheckpointer(const std::shared_ptr<Database>& db, Options options)
    : m_shared(std::make_shared<Shared>()), m_db(db) {
  m_shared->framesPerCheckpoint = std::max(1, options.framesPerCheckpoint);
  m_shared->quietPeriod = options.quietPeriod;
  auto connection = std::make_unique<Database>(db->path(), OpenMode::readWrite);
  if (options.configure) options.configure(*connection);
  // A connection that never read finds no WAL to checkpoint.
  connection->queryValue("SELECT COUNT(*) FROM sqlite_master");
  sqlite3_wal_autocheckpoint(connection->handle(), 0);
  db->exec("PRAGMA journal_size_limit = " + std::to_string(options.walSizeLimit));
  // Replaces the automatic checkpoint, which is a WAL hook of its own.
  sqlite3_wal_hook(db->handle(), &Shared::committed, m_shared.get());
  m_thread = std::thread([shared = m_shared, connection = std::move(connection)]() mutable {
    shared->run(std::move(connection));
  });
}

WalCheckpointer::~WalCheckpointer() {
  if (auto db = m_db.lock(); db && db->isOpen()) {
    sqlite3_wal_autocheckpoint(db->handle(), kSqliteAutomaticFrames);
  }
  {
    std::lock_guard lock(m_shared->mutex);
    m_shared->stopping = true;
  }
  m_shared->wake.notify_one();
  m_thread.join();
}

int WalCheckpointer::checkpoints() const { return m_shared->checkpoints.load(); }

}  // namespace tarvio::support::sqlite
