/*
 * Checks how the credential store names, reads, writes and deletes passwords on top of an
 * in-memory secure store. Each test drives the coroutine calls to their end with blockingWait and
 * switches the memory store between normal, hanging and failing modes. A time-out and a store
 * failure are told apart through the detailed read.
 */
#include "data/local/secure_credential_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"

using namespace tarvio;
using namespace std::chrono_literals;
using support::blockingWait;
using support::secure_store::InMemorySecureStore;
using support::secure_store::SecureStoreError;

namespace {

// The key is "pwd_", the server, "_" and the user, with nothing normalised: dropping the final
// slash or writing "ana" for "Ana" finds no entry.
TEST(SecureCredentialStore, KeysAreServerAndUserExactlyAsStored) {
  InMemorySecureStore memory;
  data::SecureCredentialStore store(memory);
  blockingWait(store.savePassword("p1", "http://a.tv:80/", "Ana"));
  blockingWait(store.savePassword("p2", "http://b.tv", "Ana"));
  EXPECT_EQ(memory.entries().count("pwd_http://a.tv:80/_Ana"), 1u);
  EXPECT_EQ(blockingWait(store.readPassword("http://a.tv:80/", "Ana")), "p1");
  EXPECT_EQ(blockingWait(store.readPassword("http://a.tv:80", "Ana")), std::nullopt);
  EXPECT_EQ(blockingWait(store.readPassword("http://b.tv", "ana")), std::nullopt);
  blockingWait(store.deletePassword("http://a.tv:80/", "Ana"));
  EXPECT_EQ(blockingWait(store.readPassword("http://a.tv:80/", "Ana")), std::nullopt);
  EXPECT_EQ(memory.entries().size(), 1u);
}

TEST(SecureCredentialStore, AHangingStoreGivesNoPasswordAfterTheReadTimeOut) {
  InMemorySecureStore memory;
  data::SecureCredentialStore store(memory, 200ms, 200ms);
  blockingWait(store.savePassword("p1", "http://a.tv", "ana"));
  // The password is saved before the store starts to hang, so the empty read below comes from the
  // time limit and not from an absent entry.
  memory.setMode(InMemorySecureStore::Mode::hang);
  QElapsedTimer timer;
  timer.start();
  const auto read = blockingWait(store.readPasswordDetailed("http://a.tv", "ana"));
  // The limit is 200 ms; the 10 ms of slack allows for timer rounding.
  EXPECT_GE(timer.elapsed(), 190);
  EXPECT_EQ(read.password, std::nullopt);
  EXPECT_TRUE(read.timedOut);
  // A write that hangs fails instead of holding the caller for ever.
  EXPECT_THROW(blockingWait(store.savePassword("p2", "http://a.tv", "ana")), SecureStoreError);
  // Timing out does not cancel the call underneath: the read and the write are both still waiting
  // in the memory store.
  EXPECT_EQ(memory.pendingCount(), 2);
  memory.release();
  QCoreApplication::processEvents();  // the released calls end
}

TEST(SecureCredentialStore, OtherStoreFailuresReachTheCaller) {
  InMemorySecureStore memory;
  data::SecureCredentialStore store(memory);
  memory.setMode(InMemorySecureStore::Mode::fail);
  // The plain read throws, while the detailed read returns the same failure as part of its result.
  EXPECT_THROW(blockingWait(store.readPassword("http://a.tv", "ana")), SecureStoreError);
  const auto read = blockingWait(store.readPasswordDetailed("http://a.tv", "ana"));
  EXPECT_TRUE(read.failure);
  EXPECT_FALSE(read.timedOut);
  EXPECT_FALSE(read.storeAnswered());
  EXPECT_THROW(blockingWait(store.savePassword("p", "http://a.tv", "ana")), SecureStoreError);
  EXPECT_THROW(blockingWait(store.deletePassword("http://a.tv", "ana")), SecureStoreError);
}

}  // namespace
