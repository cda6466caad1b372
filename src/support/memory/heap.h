#pragma once

#include <cstdint>

namespace tarvio::support::memory {

// The C library's heap. glibc keeps the pages a freed block leaves in each thread's arena, so
// what a libmpv core's threads or a large parse freed stayed resident, and with an arena for
// nearly every new thread each zap added to it. Elsewhere than glibc these do nothing.
class Heap {
 public:
  // At most this many arenas for the process's threads; first thing in main, before any thread.
  static void limitArenas(int arenas);
  // Gives the heap's free pages back to the system, on Qt's thread pool, soon: requests while
  // one is waiting fold into it, and one made while a trim runs starts one more after it.
  // Without an application, at once.
  static void trimSoon();
  // The same here and now (any thread).
  static void trimNow();
  // The trims run so far, for tests.
  static std::uint64_t trims();
};

}  // namespace tarvio::support::memory
