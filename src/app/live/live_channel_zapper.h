#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "data/records/live_stream.h"
#include "live/live_frames.h"

namespace tarvio::live {

// The live player's ways to another channel, without the player: the zap throttle, the typed
// channel number (up to kMaxDigits, taken kNumericTimeout after the last digit), the channel a
// number names, the next channel that is not locked, and the list's copy of the channel watched
// before. UI thread only.
class LiveChannelZapper {
 public:
  static constexpr std::chrono::milliseconds kZapThrottle{80};
  static constexpr std::chrono::milliseconds kNumericTimeout{900};
  static constexpr int kMaxDigits = 4;

  using IsLocked = std::function<bool(const data::LiveStream&)>;

  // `numberDue` runs when the typed number is due; `changed` after every edit of the number.
  LiveChannelZapper(OneShotTimers timers, std::function<void()> numberDue,
                    std::function<void()> changed);

  // Whether a zap at `nowMs` goes ahead: one within kZapThrottle of the last one counts not.
  bool admitZap(std::int64_t nowMs);

  const QString& number() const { return m_number; }
  // "Canal: " and the digits while a number is typed, else "".
  QString numberText() const;
  // Adds a digit (0-9) and restarts the wait for the next one.
  void appendDigit(int digit);
  // Removes the last digit; false when there was none.
  bool removeDigit();
  // The typed number, now cleared, its wait stopped.
  QString takeNumber();

  static std::optional<int> digitFromKey(int key);
  // The channel of the number: by channel number (from 1), else by id, else by position from 1.
  static std::optional<data::LiveStream> channelOfNumber(const std::vector<data::LiveStream>& list,
                                                         const QString& typed);
  // The first channel from `index` in the direction of `step` that is not locked.
  static std::optional<data::LiveStream> nextUnlocked(const std::vector<data::LiveStream>& list,
                                                      int index, int step,
                                                      const IsLocked& isLocked);
  // The history keeps no adult flag or category name: the playing list's copy carries them.
  static data::LiveStream listCopy(const std::vector<data::LiveStream>& list,
                                   data::LiveStream channel);

 private:
  OneShotTimers m_timers;
  std::function<void()> m_numberDue;
  std::function<void()> m_changed;
  std::optional<std::int64_t> m_lastZapAt;
  QString m_number;
  std::shared_ptr<void> m_numberTimer;
};

}  // namespace tarvio::live
