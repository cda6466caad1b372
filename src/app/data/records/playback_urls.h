#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::data {

// One address the radio player tries, in list order.
struct RadioPlaybackCandidate {
  bool hls = false;  // play the address as HLS
  std::string url{};

  bool operator==(const RadioPlaybackCandidate&) const = default;
};

// Builds the stream addresses of one account: live (HLS or transport stream), movie, episode,
// timeshifted catch-up and radio candidates. The base is the server address without its
// trailing slashes. The user name and password go in as they stand, except that "/", "?", "#",
// "%", "&", "=", "+", blanks and control characters in them are percent-encoded, so that a
// credential can never change the path or add a query key.
//
// The addresses carry the credentials: hand them to the player only, and put them in logs,
// errors and diagnostics through support::log::redact.
class PlaybackUrls {
 public:
  PlaybackUrls(std::string serverUrl, std::string username, std::string password);

  const std::string& serverUrl() const { return m_serverUrl; }
  const std::string& username() const { return m_username; }
  const std::string& password() const { return m_password; }

  std::string liveHls(std::int64_t streamId) const;
  std::string liveTs(std::int64_t streamId) const;
  std::string vod(std::int64_t streamId, std::string_view extension) const;
  std::string seriesEpisode(std::int64_t episodeId, std::string_view extension) const;
  std::string liveForStream(const LiveStream& stream, bool preferHls) const;
  // `start` in the panel's form "YYYY-MM-DD:HH-MM" (encoded like the credentials); the caller
  // keeps the duration in 1..480.
  std::string catchup(std::int64_t streamId, std::string_view start,
                      std::int64_t durationMinutes) const;
  // catchup for the channel with the duration clamped to 1..480 minutes.
  std::string catchupFromStream(const LiveStream& stream, std::string_view start,
                                std::int64_t durationMinutes) const;
  // The addresses a radio station is tried at, without repeats.
  std::vector<RadioPlaybackCandidate> radioPlaybackCandidates(const LiveStream& stream) const;
  // A radio directory station's own address (it needs no account); nothing for other streams.
  static std::vector<RadioPlaybackCandidate> directoryCandidates(const LiveStream& stream);

  // A user name or password as it goes into an address.
  static std::string encodeCredential(std::string_view credential);

 private:
  // base + "/" + user + "/" + password + "/", the stem of every path form.
  std::string credentialPath(std::string_view segment) const;

  std::string m_serverUrl;
  std::string m_username;
  std::string m_password;
  std::string m_base;
  std::string m_encodedUser;
  std::string m_encodedPassword;
};

}  // namespace tarvio::data
