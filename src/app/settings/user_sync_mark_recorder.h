#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class QTimer;

namespace tarvio::settings {

// Where userSyncMarkDirty leaves its marks: the synced sections marked so far (each once, however
// often it changed), and the single debounce timer of the push that follows them. The sync service
// installs its push as the handler; until then a due push is only counted. UI thread only.
class UserSyncMarkRecorder {
 public:
  static constexpr std::chrono::milliseconds kPushDelay{7000};

  // The process-wide recorder behind userSyncMarkDirty; lives until the process ends.
  static UserSyncMarkRecorder& instance();

  explicit UserSyncMarkRecorder(std::chrono::milliseconds pushDelay = kPushDelay);
  ~UserSyncMarkRecorder();
  UserSyncMarkRecorder(const UserSyncMarkRecorder&) = delete;
  UserSyncMarkRecorder& operator=(const UserSyncMarkRecorder&) = delete;

  // A synced section is recorded and the push timer restarts from its full delay; any other
  // name is ignored and leaves the timer as it was.
  void markDirty(std::string_view section);

  const std::set<std::string, std::less<>>& marked() const { return m_marked; }
  // How many marks of synced sections arrived since the last clear().
  int markCount() const { return m_markCount; }
  // Forgets the marks and the due pushes and stops the timer.
  void clear();

  bool pushScheduled() const;
  // Time left until the scheduled push; zero when none is scheduled.
  std::chrono::milliseconds pushRemaining() const;
  // How many times the timer has run out since the last clear().
  int pushesDue() const { return m_pushesDue; }
  // Runs each time the timer runs out.
  void setPushHandler(std::function<void()> handler) { m_pushHandler = std::move(handler); }

 private:
  void onTimeout();

  std::chrono::milliseconds m_pushDelay;
  std::unique_ptr<QTimer> m_timer;  // made on the first mark, when an event loop exists
  std::set<std::string, std::less<>> m_marked;
  int m_markCount = 0;
  int m_pushesDue = 0;
  std::function<void()> m_pushHandler;
};

}  // namespace tarvio::settings
