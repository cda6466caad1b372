#include "support/memory/heap.h"

#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>

namespace tarvio::support::memory {
namespace {

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

long residentKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

TEST(Heap, RequestsWhileOneWaitsFoldIntoIt) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  QThreadPool::globalInstance()->waitForDone();
  const auto before = Heap::trims();
  // From several threads at once, as cores end on the pool.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 50; ++i) Heap::trimSoon();
    });
  }
  for (auto& thread : threads) thread.join();
  QThreadPool::globalInstance()->waitForDone();
  const auto ran = Heap::trims() - before;
  EXPECT_GE(ran, 1u);
  EXPECT_LT(ran, 200u);
  // A request after the last trim began runs one more.
  Heap::trimSoon();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(Heap::trims() - before, ran + 1);
}

TEST(Heap, GivesFreedPagesBack) {
  if (__sanitizer_get_current_allocated_bytes) {
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in its quarantine";
  }
  // 64 MB of small blocks, below malloc's mmap threshold, freed but for the last, which keeps
  // the heap's top in use: without a trim the freed pages stay resident.
  constexpr int kBlocks = 16 * 1024;
  std::vector<char*> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    auto* block = static_cast<char*>(std::malloc(4000));
    for (int at = 0; at < 4000; at += 512) block[at] = 1;
    blocks.push_back(block);
  }
  for (int i = 0; i + 1 < kBlocks; ++i) std::free(blocks[static_cast<std::size_t>(i)]);
  const long held = residentKib();
  Heap::trimNow();
  const long trimmed = residentKib();
  std::free(blocks.back());
  EXPECT_GT(held - trimmed, 32 * 1024) << "resident " << held << " KiB, after the trim " << trimmed;
}

}  // namespace
}  // namespace tarvio::support::memory
