/*
 * Assembles playback addresses from a server base and the account's credentials. The constructor
 * trims the base and encodes the credentials once, and the address methods join these prepared
 * parts: credentialPath serves the path forms, catchup writes a query instead. Radio streams are
 * first tested for being directory stations, which get only their own address; other streams get
 * an ordered list of guesses built from the same methods.
 */
#include "data/records/playback_urls.h"

#include <algorithm>
#include <string_view>

#include "support/json/number_text.h"

namespace tarvio::data {

namespace {

constexpr std::int64_t kMinCatchupMinutes = 1;
constexpr std::int64_t kMaxCatchupMinutes = 480;

// A byte a path segment may hold as it is: letters, digits, "-._~", ":" and "@", and the
// sub-delimiters apart from the quote and the three that change a query ("&", "=", "+"). Bytes of a
// letter outside ASCII stay as they are; everything else ("/", "?", "#", "%", quotes, angle
// brackets, braces, "\", "^", "|", blanks, controls) is percent-encoded, which the panel decodes.
bool keptAsIs(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:@!$()*,;").find(static_cast<char>(c)) != std::string_view::npos;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// Members are initialised in declaration order, so the plain strings must stay declared before the
// base and encoded forms that read them. Only m_base loses its trailing slashes; serverUrl() still
// returns the text as given. The emptiness test lets a server address of nothing but slashes end
// as an empty base.
PlaybackUrls::PlaybackUrls(std::string serverUrl, std::string username, std::string password)
    : m_serverUrl(std::move(serverUrl)),
      m_username(std::move(username)),
      m_password(std::move(password)),
      m_base(m_serverUrl),
      m_encodedUser(encodeCredential(m_username)),
      m_encodedPassword(encodeCredential(m_password)) {
  while (!m_base.empty() && m_base.back() == '/') m_base.pop_back();
}

// Works byte by byte: "a/b c" becomes "a%2Fb%20c". The percent sign is encoded too, so text must
// come in unencoded: "%2F" would turn into "%252F".
std::string PlaybackUrls::encodeCredential(std::string_view credential) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(credential.size());
  for (const char ch : credential) {
    // Plain char may be signed; without this conversion a byte from 0x80 up could be negative and
    // give a wrong class or table index.
    const auto c = static_cast<unsigned char>(ch);
    if (!keptAsIs(c)) {
      out += '%';
      // The high four bits come first: "/" is 0x2F, giving "2" and then "F".
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string PlaybackUrls::credentialPath(std::string_view segment) const {
  std::string path = m_base;
  // An empty segment adds no slash of its own, which gives base/user/password/ rather than a
  // doubled slash. The segment is not encoded, so it has to be a plain path word.
  if (!segment.empty()) {
    path += '/';
    path += segment;
  }
  path += '/';
  path += m_encodedUser;
  path += '/';
  path += m_encodedPassword;
  path += '/';
  return path;
}

std::string PlaybackUrls::liveHls(std::int64_t streamId) const {
  return credentialPath("live") + std::to_string(streamId) + ".m3u8";
}

std::string PlaybackUrls::liveTs(std::int64_t streamId) const {
  return credentialPath("live") + std::to_string(streamId) + ".ts";
}

// The extension is added as given after a dot, so it must come without one: id 7 and "mkv" end the
// address in "7.mkv".
std::string PlaybackUrls::vod(std::int64_t streamId, std::string_view extension) const {
  return credentialPath("movie") + std::to_string(streamId) + "." + std::string(extension);
}

std::string PlaybackUrls::seriesEpisode(std::int64_t episodeId, std::string_view extension) const {
  return credentialPath("series") + std::to_string(episodeId) + "." + std::string(extension);
}

std::string PlaybackUrls::liveForStream(const LiveStream& stream, bool preferHls) const {
  return preferHls ? liveHls(stream.streamId) : liveTs(stream.streamId);
}

// The encoded credentials fit a query as well, because "&", "=" and "+" are among the encoded
// bytes. A start in the panel's form passes unchanged, as digits, "-" and ":" are kept.
std::string PlaybackUrls::catchup(std::int64_t streamId, std::string_view start,
                                  std::int64_t durationMinutes) const {
  return m_base + "/streaming/timeshift.php?username=" + m_encodedUser +
         "&password=" + m_encodedPassword + "&stream=" + std::to_string(streamId) +
         "&start=" + encodeCredential(start) + "&duration=" + std::to_string(durationMinutes);
}

// Out-of-range durations are moved to the nearest bound: 0 becomes 1 and 600 becomes 480.
std::string PlaybackUrls::catchupFromStream(const LiveStream& stream, std::string_view start,
                                            std::int64_t durationMinutes) const {
  return catchup(stream.streamId, start,
                 std::clamp(durationMinutes, kMinCatchupMinutes, kMaxCatchupMinutes));
}

namespace {

// A station of the radio directory, by its stream type or its directory marks.
bool isDirectoryStation(const LiveStream& stream, const std::string& direct) {
  // The stream type alone is enough; otherwise the http address, the non-empty customSid and the
  // category must all be present together.
  return stream.streamType == "radio_browser" ||
         (direct.starts_with("http") && stream.customSid && !stream.customSid->empty() &&
          stream.categoryId == "radio_browser");
}

}  // namespace

std::vector<RadioPlaybackCandidate> PlaybackUrls::directoryCandidates(const LiveStream& stream) {
  const std::string direct(support::json::trimWhitespace(stream.directSource));
  // An empty result can therefore also mean a directory station whose address is blank.
  if (!isDirectoryStation(stream, direct) || direct.empty()) return {};
  // The HLS mark may stand anywhere in the address, so one with a query after ".m3u8" still
  // counts; the comparison is case-sensitive.
  return {{contains(direct, ".m3u8"), direct}};
}

std::vector<RadioPlaybackCandidate> PlaybackUrls::radioPlaybackCandidates(
    const LiveStream& stream) const {
  const std::string direct(support::json::trimWhitespace(stream.directSource));

  std::vector<RadioPlaybackCandidate> candidates;
  // Drops empty addresses and repeats. Only the address is compared, so the first entry keeps its
  // place and its HLS flag.
  const auto add = [&](bool hls, std::string url) {
    if (url.empty()) return;
    const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                  [&](const RadioPlaybackCandidate& c) { return c.url == url; });
    if (!seen) candidates.push_back({hls, std::move(url)});
  };

  // Leaves before any address with credentials is built, even when the station's own address is
  // blank and the list stays empty.
  if (isDirectoryStation(stream, direct)) return directoryCandidates(stream);
  const std::string id = std::to_string(stream.streamId);
  // Order matters, since the player tries the list from the front: HLS forms, the stream's own
  // address, transport stream forms, then the radio path without extension. This makes at most six
  // entries, or five when the own address is blank.
  add(true, liveHls(stream.streamId));
  add(true, credentialPath("") + id + ".m3u8");
  add(contains(direct, ".m3u8"), direct);
  add(false, liveTs(stream.streamId));
  add(false, credentialPath("") + id + ".ts");
  add(false, credentialPath("radio") + id);
  return candidates;
}

}  // namespace tarvio::data
