/*
 * Keeps one change time per section in memory and writes the whole map to the store as one JSON
 * object when a mark moves. The public calls go through ensureLoaded(), which reads the stored
 * marks once and merges them in. A sender either takes everything with consumeDirty(), or copies
 * the marks with peekDirty() and hands the copy to consumeUpTo() after sending.
 */
#include "settings/user_sync_dirty_tracker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::settings {

UserSyncDirtyTracker::UserSyncDirtyTracker(support::secure_store::SecureStore& store,
                                           const support::Clock& clock)
    : m_store(store), m_clock(clock) {}

QCoro::Task<void> UserSyncDirtyTracker::markDirty(std::string section) {
  co_await ensureLoaded();
  const std::int64_t now = m_clock.nowMs();
  // A section without a mark gets one of 0 here, which any present-day clock time exceeds.
  auto& mark = m_marks[section];
  if (mark >= now) co_return;
  mark = now;
  co_await persist();
}

QCoro::Task<UserSyncDirtyTracker::Marks> UserSyncDirtyTracker::peekDirty() {
  co_await ensureLoaded();
  co_return Marks(m_marks);
}

QCoro::Task<UserSyncDirtyTracker::Marks> UserSyncDirtyTracker::consumeDirty() {
  co_await ensureLoaded();
  Marks taken;
  // The map is emptied before the wait in persist(), so a mark made during the write lands in the
  // new map and is not taken with the old ones.
  taken.swap(m_marks);
  if (!taken.empty()) co_await persist();
  co_return taken;
}

QCoro::Task<void> UserSyncDirtyTracker::consumeUpTo(Marks sent) {
  co_await ensureLoaded();
  bool moved = false;
  for (const auto& [section, time] : sent) {
    const auto found = m_marks.find(section);
    // With 1000 sent, a held mark of 1000 is erased, while one of 1500 was made after the copy and
    // stays.
    if (found == m_marks.end() || found->second > time) continue;
    m_marks.erase(found);
    moved = true;
  }
  if (moved) co_await persist();
}

QCoro::Task<void> UserSyncDirtyTracker::ensureLoaded() {
  if (m_loaded) co_return;
  // Set first: a caller arriving during the read goes on with the marks gathered so far.
  m_loaded = true;
  auto read = m_store.read(QString::fromLatin1(kKey));
  const std::optional<QString> stored = co_await std::move(read);
  if (!stored || stored->isEmpty()) co_return;
  // A mark made meanwhile is newer than the stored one.
  for (const auto& [section, time] : decode(*stored)) {
    auto& mark = m_marks[section];
    mark = std::max(mark, time);
  }
}

QCoro::Task<void> UserSyncDirtyTracker::persist() {
  // The text is complete before the wait, so marks made during the write do not alter it.
  support::json::Writer w;
  w.beginObject();
  for (const auto& [section, time] : m_marks) w.field(section, time);
  w.endObject();
  auto write = m_store.write(QString::fromLatin1(kKey), QString::fromStdString(w.take()));
  co_await std::move(write);
}

UserSyncDirtyTracker::Marks UserSyncDirtyTracker::decode(const QString& text) {
  Marks marks;
  try {
    const auto document = support::json::Document::parse(text.toStdString());
    for (const auto& member : document.root().members()) {
      // Whole numbers are taken as they are and fractions are cut, 1500.7 becoming 1500. The bound
      // keeps the cast inside the 64-bit range, beyond which it is undefined. Other values are
      // skipped.
      if (auto integer = member.value.int64()) {
        marks[std::string(member.key)] = *integer;
      } else if (auto real = member.value.real(); real && std::abs(*real) < 9.0e18) {
        marks[std::string(member.key)] = static_cast<std::int64_t>(std::trunc(*real));
      }
    }
  } catch (const support::json::JsonError&) {
    return {};
  }
  return marks;
}

}  // namespace tarvio::settings
