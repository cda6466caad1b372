/*
 * Builds and stores start-up records: copyWith() derives a changed copy, and record() masks
 * secrets before anything is kept, then trims the history from its oldest end.
 */
#include "playback/live_startup_telemetry.h"

#include <utility>

#include "support/log/redact.h"

namespace tarvio::playback {

LiveStartupMetrics LiveStartupMetrics::copyWith(
    std::optional<std::int64_t> newFirstFrameMs, std::optional<QString> newFormat,
    std::optional<std::int64_t> newPlayCommandMs, std::optional<std::int64_t> newPlayerInitMs,
    std::optional<bool> newSuccess, std::optional<std::int64_t> newTotalStartupMs) const {
  LiveStartupMetrics copy = *this;
  // An empty argument means keep, so a time that is already set can be replaced but not removed.
  if (newFirstFrameMs) copy.firstFrameMs = newFirstFrameMs;
  if (newFormat) copy.format = *newFormat;
  if (newPlayCommandMs) copy.playCommandMs = newPlayCommandMs;
  if (newPlayerInitMs) copy.playerInitMs = newPlayerInitMs;
  if (newSuccess) copy.success = *newSuccess;
  if (newTotalStartupMs) copy.totalStartupMs = newTotalStartupMs;
  return copy;
}

void LiveStartupTelemetry::record(const LiveStartupMetrics& metrics) {
  LiveStartupMetrics stored = metrics;
  const auto redact = [](std::optional<QString>& text) {
    if (text) text = support::log::redact(*text);
  };
  redact(stored.address);
  redact(stored.secondAddress);
  redact(stored.errorText);
  // Copied before the move below empties `stored`. With 40 records held, the next one makes 41 and
  // the oldest is dropped.
  m_last = stored;
  m_history.push_back(std::move(stored));
  while (m_history.size() > kHistoryCap) m_history.pop_front();
}

void LiveStartupTelemetry::clear() { m_history.clear(); }

}  // namespace tarvio::playback
