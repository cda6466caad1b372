#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include "support/secure_store/secure_store.h"
#include "support/time/clock.h"

namespace tarvio::settings {

// The dirty marks of user-data sync: each synced section's time (epoch ms) of its latest change
// not yet pushed, kept in the secure store so that they survive restarts. The stored marks are
// read on the first call; an unreadable or malformed value counts as none. The store is written
// only when a mark moves. Store failures reach the caller. UI thread only; the store and the
// clock must outlive the tracker.
class UserSyncDirtyTracker {
 public:
  static constexpr const char* kKey = "qor_user_sync_dirty";
  using Marks = std::map<std::string, std::int64_t, std::less<>>;

  UserSyncDirtyTracker(support::secure_store::SecureStore& store, const support::Clock& clock);

  // Sets the section's mark to now when that is later than its mark, and stores the marks.
  QCoro::Task<void> markDirty(std::string section);
  QCoro::Task<Marks> peekDirty();
  // Every mark, cleared (nothing is written when there were none).
  QCoro::Task<Marks> consumeDirty();
  // Clears the marks that are not newer than those given (what a push sent), so that a section
  // marked again meanwhile stays dirty.
  QCoro::Task<void> consumeUpTo(Marks sent);

 private:
  QCoro::Task<void> ensureLoaded();
  QCoro::Task<void> persist();
  static Marks decode(const QString& text);

  support::secure_store::SecureStore& m_store;
  const support::Clock& m_clock;
  Marks m_marks;
  bool m_loaded = false;
};

}  // namespace tarvio::settings
