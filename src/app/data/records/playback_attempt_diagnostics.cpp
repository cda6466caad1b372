/*
 * Builds the record of one playback attempt in steps: start opens it, the with... methods add the
 * resolved addresses and the programme, and copyWith adds the outcome. The later steps leave the
 * object they are called on unchanged, so the caller must keep the returned copy. Addresses and
 * error texts pass through redact on the way in, while labels, user agents and programme texts are
 * stored as given.
 */
#include "data/records/playback_attempt_diagnostics.h"

#include "support/log/redact.h"

namespace tarvio::data {

using support::log::redact;

PlaybackAttemptDiagnostics PlaybackAttemptDiagnostics::start(
    std::string formatLabel, std::string_view entryUrl, std::string kind,
    std::string resolverUserAgent, std::string playerUserAgent,
    const std::vector<std::string>& secrets) {
  PlaybackAttemptDiagnostics d;
  d.formatLabel = std::move(formatLabel);
  // The secrets serve this call only and are not kept in the record, so withResolution has to be
  // given them again.
  d.entryUrl = redact(entryUrl, secrets);
  d.kind = std::move(kind);
  d.resolverUserAgent = std::move(resolverUserAgent);
  d.playerUserAgent = std::move(playerUserAgent);
  return d;
}

PlaybackAttemptDiagnostics PlaybackAttemptDiagnostics::withResolution(
    std::string_view resolved, const std::vector<std::string>& chain,
    const std::vector<std::string>& secrets) const {
  PlaybackAttemptDiagnostics copy = *this;
  copy.resolvedUrl = redact(resolved, secrets);
  // The copy still holds the earlier chain; without clearing it, a second resolution would append
  // to the first.
  copy.redirectChain.clear();
  for (const auto& url : chain) copy.redirectChain.push_back(redact(url, secrets));
  return copy;
}

// All three fields are assigned unchecked, so an absent argument clears its field, unlike in
// copyWith.
PlaybackAttemptDiagnostics PlaybackAttemptDiagnostics::withProgram(
    std::optional<std::string> title, std::optional<std::string> timeLabel,
    std::optional<std::string> durationLabel) const {
  PlaybackAttemptDiagnostics copy = *this;
  copy.programTitle = std::move(title);
  copy.programTimeLabel = std::move(timeLabel);
  copy.programDurationLabel = std::move(durationLabel);
  return copy;
}

PlaybackAttemptDiagnostics PlaybackAttemptDiagnostics::copyWith(
    std::optional<std::string> newExoError, std::optional<std::string> newException,
    std::optional<bool> newSuccess, std::optional<std::int64_t> newPlayerInitDurationMs) const {
  PlaybackAttemptDiagnostics copy = *this;
  if (newExoError) copy.exoError = redact(*newExoError);
  if (newException) copy.exception = redact(*newException);
  // The test is for presence, not truth: a given false sets success back to false.
  if (newSuccess) copy.success = *newSuccess;
  if (newPlayerInitDurationMs) copy.playerInitDurationMs = newPlayerInitDurationMs;
  return copy;
}

}  // namespace tarvio::data
