#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <QDateTime>
#include <QString>

namespace tarvio::playback {

// The record of one live channel start-up.
struct LiveStartupMetrics {
  std::int64_t streamId = 0;  // 0 when no channel was known at a failure
  QString channelName = QStringLiteral("—");
  QString format = QStringLiteral("—");  // "Catchup" for an archive programme
  std::optional<QString> address;
  std::optional<QString> secondAddress;  // the same address as the first
  std::optional<std::int64_t> playerInitMs;
  std::optional<std::int64_t> playCommandMs;
  std::optional<std::int64_t> firstFrameMs;
  std::optional<std::int64_t> totalStartupMs;
  bool success = false;
  std::optional<QString> errorText;
  QDateTime recordedAt;  // local time

  // A copy with the given fields replaced.
  LiveStartupMetrics copyWith(std::optional<std::int64_t> firstFrameMs = {},
                              std::optional<QString> format = {},
                              std::optional<std::int64_t> playCommandMs = {},
                              std::optional<std::int64_t> playerInitMs = {},
                              std::optional<bool> success = {},
                              std::optional<std::int64_t> totalStartupMs = {}) const;
  bool operator==(const LiveStartupMetrics&) const = default;
};

// The last live start-up and the history of the newest kHistoryCap. A diagnostics sink: nothing
// in the program reads it back. Thread: UI thread only.
class LiveStartupTelemetry {
 public:
  static constexpr std::size_t kHistoryCap = 40;

  // Stores the record with the secrets of its addresses and error text masked.
  void record(const LiveStartupMetrics& metrics);
  // Empties the history; the last record stays.
  void clear();

  const std::optional<LiveStartupMetrics>& last() const { return m_last; }
  // Oldest first.
  const std::deque<LiveStartupMetrics>& history() const { return m_history; }

 private:
  std::optional<LiveStartupMetrics> m_last;
  std::deque<LiveStartupMetrics> m_history;
};

}  // namespace tarvio::playback
