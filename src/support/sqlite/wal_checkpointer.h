#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "support/sqlite/database.h"

namespace tarvio::support::sqlite {

// Runs the WAL checkpoints of one connection on a thread of its own, over a connection of its
// own, so the thread that writes never waits for the checkpoint's flushes to disk. While it
// holds the connection, that connection's automatic checkpoint is off: each of its commits
// wakes the thread once the WAL holds `framesPerCheckpoint` pages, and pages left below that
// are checkpointed after `quietPeriod`. A checkpoint is PASSIVE: it never waits for a reader or
// a writer; what a reader still holds is tried again after the next quiet period.
class WalCheckpointer {
 public:
  struct Options {
    int framesPerCheckpoint = 1000;  // SQLite's own automatic threshold
    std::chrono::milliseconds quietPeriod{1000};
    // The WAL file is cut back to this size when it starts over (it keeps its largest size
    // otherwise).
    std::int64_t walSizeLimit = 64 * 1024 * 1024;
    // Runs on the checkpointer's own connection before its first checkpoint.
    std::function<void(Database&)> configure;
  };

  // Opens the checkpointer's connection to `db`'s file and takes over `db`'s checkpoints;
  // throws SqliteError when that connection does not open (`db` then keeps its own).
  explicit WalCheckpointer(const std::shared_ptr<Database>& db, Options options);
  // Gives the connection, while it is open, its automatic checkpoint back; ends the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Checkpoints run so far, complete or not.
  int checkpoints() const;
  // The thread that runs them.
  std::thread::id threadId() const { return m_thread.get_id(); }

 private:
  struct Shared;

  std::shared_ptr<Shared> m_shared;
  std::weak_ptr<Database> m_db;
  std::thread m_thread;
};

}  // namespace tarvio::support::sqlite
