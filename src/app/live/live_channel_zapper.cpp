/*
 * Works out which channel a zap or a typed number leads to, and times the typing. Digits gather in
 * m_number, and each new one restarts the wait. When it runs out numberDue is called, but the
 * number stays until takeNumber() clears it. The channel lookups are static and return copies, so
 * a result does not depend on the list living on.
 */
#include "live/live_channel_zapper.h"

#include <algorithm>
#include <utility>

#include <Qt>

namespace tarvio::live {

LiveChannelZapper::LiveChannelZapper(OneShotTimers timers, std::function<void()> numberDue,
                                     std::function<void()> changed)
    : m_timers(std::move(timers)),
      m_numberDue(std::move(numberDue)),
      m_changed(std::move(changed)) {}

bool LiveChannelZapper::admitZap(std::int64_t nowMs) {
  // A refused zap does not move the last time, so a held key still gets through: of zaps at 0, 50
  // and 80 ms, the first and third go ahead.
  if (m_lastZapAt && nowMs - *m_lastZapAt < kZapThrottle.count()) return false;
  m_lastZapAt = nowMs;
  return true;
}

QString LiveChannelZapper::numberText() const {
  if (m_number.isEmpty()) return {};
  return QStringLiteral("Canal: ") + m_number;
}

void LiveChannelZapper::appendDigit(int digit) {
  if (digit < 0 || digit > 9) return;
  m_number += QString::number(digit);
  // Keeps the newest digits: 1, 2, 3, 4, 5 leaves "2345".
  if (m_number.size() > kMaxDigits) m_number = m_number.right(kMaxDigits);
  // Replacing the handle drops the earlier timer, which cancels it.
  m_numberTimer = m_timers(kNumericTimeout, [this] {
    if (m_numberDue) m_numberDue();
  });
  if (m_changed) m_changed();
}

bool LiveChannelZapper::removeDigit() {
  if (m_number.isEmpty()) return false;
  // The running wait is neither restarted nor stopped here.
  m_number.chop(1);
  if (m_changed) m_changed();
  return true;
}

QString LiveChannelZapper::takeNumber() {
  QString typed = std::exchange(m_number, QString());
  m_numberTimer.reset();
  if (m_changed) m_changed();
  return typed;
}

std::optional<int> LiveChannelZapper::digitFromKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  return std::nullopt;
}

std::optional<data::LiveStream> LiveChannelZapper::channelOfNumber(
    const std::vector<data::LiveStream>& list, const QString& typed) {
  bool isNumber = false;
  const int value = typed.toInt(&isNumber);
  if (typed.isEmpty() || !isNumber || list.empty()) return std::nullopt;
  // A channel number counts only from 1: "0" would pick an unnumbered channel.
  auto byNumber = std::find_if(list.begin(), list.end(), [value](const data::LiveStream& s) {
    return s.num >= 1 && s.num == value;
  });
  // For "7" the order is channel number 7, then stream id 7, then the seventh entry, list[6].
  if (byNumber != list.end()) return *byNumber;
  auto byId = std::find_if(list.begin(), list.end(),
                           [value](const auto& s) { return s.streamId == value; });
  if (byId != list.end()) return *byId;
  if (value > 0 && static_cast<std::size_t>(value) <= list.size()) {
    return list[static_cast<std::size_t>(value - 1)];
  }
  return std::nullopt;
}

std::optional<data::LiveStream> LiveChannelZapper::nextUnlocked(
    const std::vector<data::LiveStream>& list, int index, int step, const IsLocked& isLocked) {
  const int size = static_cast<int>(list.size());
  for (int i = 1; i < size; ++i) {
    // Adding size keeps the remainder from going negative: in a list of 5, one step back from 0
    // gives 4. The loop stops short of a full round, so a list of one gives none.
    const int at = ((index + step * i) % size + size) % size;
    if (!isLocked(list[static_cast<std::size_t>(at)])) return list[static_cast<std::size_t>(at)];
  }
  return std::nullopt;
}

data::LiveStream LiveChannelZapper::listCopy(const std::vector<data::LiveStream>& list,
                                             data::LiveStream channel) {
  const std::int64_t id = channel.streamId;
  auto known =
      std::find_if(list.begin(), list.end(), [id](const auto& s) { return s.streamId == id; });
  return known != list.end() ? *known : channel;
}

}  // namespace tarvio::live
