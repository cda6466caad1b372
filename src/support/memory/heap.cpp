#include "support/memory/heap.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QThreadPool>

namespace tarvio::support::memory {

namespace {

std::atomic<std::uint64_t> g_trims{0};
// Set while a trim is asked for and has not yet begun.
std::atomic<bool> g_waiting{false};

}  // namespace

void Heap::limitArenas(int arenas) {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, arenas);
#else
  (void)arenas;
#endif
}

void Heap::trimSoon() {
  if (!QCoreApplication::instance()) {
    trimNow();
    return;
  }
  if (g_waiting.exchange(true)) return;  // the waiting one covers this request
  QThreadPool::globalInstance()->start([] {
    g_waiting.store(false);
    trimNow();
  });
}

void Heap::trimNow() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  g_trims.fetch_add(1);
}

std::uint64_t Heap::trims() { return g_trims.load(); }

}  // namespace tarvio::support::memory
