/*
 * Checks how marks on changed sync sections are kept in a secure store as one JSON object of
 * section name to millisecond time, and how the auto-sync switch is kept beside them as plain
 * text. The tracker tests run over an in-memory store and a clock moved by hand, so the expected
 * times are exact numbers. Each compares what the tracker answers with the raw stored text, and
 * the store's call count tells a skipped write from a repeated one. The policy test reads the
 * switch and then checks what that read left in the store.
 */
#include "settings/user_sync_dirty_tracker.h"

#include <gtest/gtest.h>

#include <QString>

#include "settings/user_sync_policy.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/time/clock.h"

namespace {

using tarvio::settings::UserSyncDirtyTracker;
using tarvio::settings::UserSyncPolicy;
using tarvio::support::blockingWait;
using tarvio::support::ManualClock;
using tarvio::support::secure_store::InMemorySecureStore;
using Marks = UserSyncDirtyTracker::Marks;

QString stored(const InMemorySecureStore& store, const char* key) {
  const auto found = store.entries().find(QString::fromLatin1(key));
  return found == store.entries().end() ? QStringLiteral("<none>") : found->second;
}

TEST(UserSyncDirtyTracker, WritesOnlyWhenAMarkMoves) {
  InMemorySecureStore store;
  ManualClock clock(1000);
  UserSyncDirtyTracker tracker(store, clock);
  blockingWait(tracker.markDirty("favorites"));
  EXPECT_EQ(stored(store, UserSyncDirtyTracker::kKey), R"({"favorites":1000})");

  // The same millisecond again: nothing is written.
  const int calls = store.callCount();
  blockingWait(tracker.markDirty("favorites"));
  EXPECT_EQ(store.callCount(), calls);

  clock.set(1500);
  blockingWait(tracker.markDirty("epg_settings"));
  EXPECT_EQ(blockingWait(tracker.peekDirty()),
            (Marks{{"epg_settings", 1500}, {"favorites", 1000}}));

  // A push that sent the older marks leaves a section marked again since.
  clock.set(2000);
  blockingWait(tracker.markDirty("favorites"));
  // The sent list has favorites at 1000 while the tracker now holds 2000, so that mark stays;
  // epg_settings still stands at the 1500 that was sent and is removed.
  blockingWait(tracker.consumeUpTo({{"epg_settings", 1500}, {"favorites", 1000}}));
  EXPECT_EQ(blockingWait(tracker.peekDirty()), (Marks{{"favorites", 2000}}));
  EXPECT_EQ(stored(store, UserSyncDirtyTracker::kKey), R"({"favorites":2000})");

  EXPECT_EQ(blockingWait(tracker.consumeDirty()), (Marks{{"favorites", 2000}}));
  // Consuming the last mark leaves an empty object under the key; the key itself is not removed.
  EXPECT_EQ(stored(store, UserSyncDirtyTracker::kKey), "{}");
  const int afterConsume = store.callCount();
  EXPECT_TRUE(blockingWait(tracker.consumeDirty()).empty());
  EXPECT_EQ(store.callCount(), afterConsume);  // none to clear: no write
}

TEST(UserSyncDirtyTracker, ReadsStoredMarksOnceAndDropsWhatItCannotRead) {
  struct Case {
    const char* stored;
    Marks expected;
  };
  // A fraction is cut, so 13.9 becomes 13. A text or null value drops that one entry and keeps its
  // neighbours, while an array or malformed text gives no marks at all.
  const Case cases[] = {
      {R"({"favorites": 12, "epg_settings": 13.9})", {{"epg_settings", 13}, {"favorites", 12}}},
      {R"({"favorites": "12", "recent_channels": null, "continue_watching": 4})",
       {{"continue_watching", 4}}},
      {R"(["favorites"])", {}},
      {"{not json", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    InMemorySecureStore store;
    blockingWait(store.write(UserSyncDirtyTracker::kKey, QString::fromUtf8(c.stored)));
    ManualClock clock(50);
    UserSyncDirtyTracker tracker(store, clock);
    EXPECT_EQ(blockingWait(tracker.peekDirty()), c.expected);
    // Read once: a later change of the stored text is not seen.
    blockingWait(store.write(UserSyncDirtyTracker::kKey, R"({"favorites": 99})"));
    EXPECT_EQ(blockingWait(tracker.peekDirty()), c.expected);
    // The next mark writes the marks whole, replacing what could not be read.
    blockingWait(tracker.markDirty("recent_content"));
    // In the first case this expects 12, 13 and the new mark at 50. The 99 written behind the
    // tracker's back must be gone, since the tracker writes from its own memory.
    Marks after = c.expected;
    after["recent_content"] = 50;
    // A new tracker has read nothing yet, so it shows what really reached the store.
    EXPECT_EQ(blockingWait(UserSyncDirtyTracker(store, clock).peekDirty()), after);
  }
}

TEST(UserSyncDirtyTracker, AStoreFailureReachesTheCaller) {
  InMemorySecureStore store;
  store.setMode(InMemorySecureStore::Mode::fail);
  ManualClock clock(1);
  UserSyncDirtyTracker tracker(store, clock);
  EXPECT_ANY_THROW(blockingWait(tracker.markDirty("favorites")));
}

TEST(UserSyncPolicy, StartsOffAndWritesTheDefaultBack) {
  struct Case {
    const char* stored;  // nullptr: none
    bool enabled;
    const char* after;
  };
  // Only the text "1" counts as on. Another text such as "yes" reads as off and is replaced by
  // "0", and an absent value is written as "0" too.
  const Case cases[] = {
      {nullptr, false, "0"}, {"1", true, "1"}, {"0", false, "0"},
      {"yes", false, "0"},   {"", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    InMemorySecureStore store;
    if (c.stored) blockingWait(store.write(UserSyncPolicy::kKey, QString::fromUtf8(c.stored)));
    EXPECT_EQ(blockingWait(UserSyncPolicy::isAutoSyncEnabled(store)), c.enabled);
    EXPECT_EQ(stored(store, UserSyncPolicy::kKey), QString::fromUtf8(c.after));
  }
  InMemorySecureStore store;
  blockingWait(UserSyncPolicy::setAutoSyncEnabled(store, true));
  EXPECT_TRUE(blockingWait(UserSyncPolicy::isAutoSyncEnabled(store)));
}

}  // namespace
