/*
 * Masks credentials in free text by replacing them with kRedacted. Four rules look for the shapes
 * credentials take in addresses and key=value pairs, and a fifth finds the secrets the caller
 * passes, both as they are and percent-encoded. Each rule scans the unchanged text and only
 * appends byte ranges to a shared list, so rules may overlap and their order does not matter.
 * redactWith() then sorts and merges the ranges and builds the result in one pass; the redact()
 * overloads only convert their arguments for it.
 */
#include "support/log/redact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>

namespace tarvio::support::log {

namespace {

using Span = std::pair<std::size_t, std::size_t>;  // [begin, end) of the text to mask

// Compared with a whole path segment in any letter case: /Live/ matches, /livetv/ does not.
constexpr std::array<std::string_view, 5> kPathKeywords = {"live", "movie", "series", "timeshift",
                                                           "radio"};
// Compared with the whole run of letters, digits and underscores before '=', so token= matches and
// token_id= does not.
constexpr std::array<std::string_view, 10> kQueryKeys = {
    "username", "user",  "password",     "pass",    "passwd",
    "pwd",      "token", "access_token", "api_key", "apikey"};

// The cast matters: std::isalnum is undefined for negative values, which bytes above 0x7F can be
// as plain char.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Characters that end an address component in free text.
bool endsComponent(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '"' || c == '\'' || c == '<' ||
         c == '>' || c == '`';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// End of the component that starts at `from`, stopping at any of `stops`.
std::size_t componentEnd(std::string_view text, std::size_t from, std::string_view stops) {
  // Returns `from` itself when a stop stands there, and text.size() when nothing ends the
  // component; callers check for both.
  while (from < text.size() && !endsComponent(text[from]) &&
         stops.find(text[from]) == std::string_view::npos) {
    ++from;
  }
  return from;
}

bool endsLine(char c) { return c == '\n' || c == '\r'; }

// End of a credential that starts at `from`: the first of `stops` on its line, whatever stands
// before it (a password may hold blanks, quotes and angle brackets as they are), unless an
// address begins first. With none of them on the line, the end of the component in free text.
std::size_t credentialEnd(std::string_view text, std::size_t from, std::string_view stops) {
  // In "my pass/12.ts" with '/' as a stop this returns 7, the slash, where componentEnd() would
  // return 2, the blank.
  for (std::size_t at = from; at < text.size() && !endsLine(text[at]); ++at) {
    if (stops.find(text[at]) != std::string_view::npos) return at;
    // Seen at the colon, before the slashes of "://" could pass for a stop.
    if (text.substr(at, 3) == "://") break;
  }
  return componentEnd(text, from, stops);
}

void maskUserInfo(std::string_view text, std::vector<Span>& spans) {
  for (auto at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
    const std::size_t begin = at + 3;
    const std::size_t end = componentEnd(text, begin, "/?#");
    const auto authority = text.substr(begin, end - begin);
    const auto atSign = authority.rfind('@');
    if (atSign == std::string_view::npos) continue;
    // The first colon divides name from password, so later colons belong to the password.
    const auto colon = authority.substr(0, atSign).find(':');
    if (colon == std::string_view::npos) {
      spans.emplace_back(begin, begin + atSign);
    } else {
      // Two ranges keep the colon visible between the marks. An empty name or password gives an
      // empty range, which still puts a mark at that place.
      spans.emplace_back(begin, begin + colon);
      spans.emplace_back(begin + colon + 1, begin + atSign);
    }
  }
}

// Needs no "://", so a bare path is covered too: in "/live/bob/pw/12.ts" the ranges are "bob" and
// "pw", and the slashes stay.
void maskPathCredentials(std::string_view text, std::vector<Span>& spans) {
  for (auto slash = text.find('/'); slash != std::string_view::npos;
       slash = text.find('/', slash + 1)) {
    const std::size_t keywordEnd = componentEnd(text, slash + 1, "/?#");
    if (keywordEnd >= text.size() || text[keywordEnd] != '/') continue;
    const auto keyword = text.substr(slash + 1, keywordEnd - slash - 1);
    if (std::none_of(kPathKeywords.begin(), kPathKeywords.end(),
                     [&](std::string_view k) { return equalsIgnoringCase(keyword, k); })) {
      continue;
    }
    const std::size_t userBegin = keywordEnd + 1;
    const std::size_t userEnd = credentialEnd(text, userBegin, "/?#");
    // The name must be non-empty and followed by a slash; "/live/news?x=1" has no password segment
    // and is left alone.
    if (userEnd == userBegin || userEnd >= text.size() || text[userEnd] != '/') continue;
    const std::size_t passBegin = userEnd + 1;
    const std::size_t passEnd = credentialEnd(text, passBegin, "/?#");
    if (passEnd == passBegin) continue;
    spans.emplace_back(userBegin, userEnd);
    spans.emplace_back(passBegin, passEnd);
    // The search goes on at the end of the password, so masked segments are not tried as keywords.
    // In "/live/live/pw/12.ts" the user "live" would otherwise make "pw" and "12.ts" a second
    // pair.
    slash = passEnd - 1;
  }
}

// "<digits>.m3u8" or "<digits>.ts", any letter case: the last segment of a stream address.
bool isStreamFile(std::string_view segment) {
  const auto dot = segment.find('.');
  // A leading dot is refused here because all_of() is true for an empty run of digits. The first
  // dot counts, so "12.tar.ts" has the extension "tar.ts" and fails below.
  if (dot == 0 || dot == std::string_view::npos) return false;
  const auto digits = segment.substr(0, dot);
  if (!std::all_of(digits.begin(), digits.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return false;
  }
  const auto extension = segment.substr(dot + 1);
  return equalsIgnoringCase(extension, "m3u8") || equalsIgnoringCase(extension, "ts");
}

// The stream form without a keyword segment, as the radio candidates build it:
// "<base>/<user>/<pass>/<id>.m3u8" (or .ts). The two segments before the stream file of an
// address without a keyword segment are masked; a plain CDN path of that shape is masked too,
// which costs nothing.
void maskStreamFileCredentials(std::string_view text, std::vector<Span>& spans) {
  for (auto at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
    // Skips the host, so that only path segments are collected.
    const std::size_t pathBegin = componentEnd(text, at + 3, "/?#");
    if (pathBegin >= text.size() || text[pathBegin] != '/') continue;
    std::vector<Span> segments;
    std::size_t begin = pathBegin + 1;
    while (true) {
      const std::size_t end = credentialEnd(text, begin, "/?#");
      // Empty segments are recorded as well, which keeps the count and the positions from the end
      // true to the text.
      segments.emplace_back(begin, end);
      if (end >= text.size() || text[end] != '/') break;
      begin = end + 1;
    }
    const std::size_t n = segments.size();
    // A name, a password and a file need three segments.
    if (n < 3) continue;
    // An address with a keyword segment has its own rule (and timeshift has more segments).
    const bool keyworded = std::any_of(segments.begin(), segments.end(), [&](const Span& s) {
      const auto segment = text.substr(s.first, s.second - s.first);
      return std::any_of(kPathKeywords.begin(), kPathKeywords.end(),
                         [&](std::string_view k) { return equalsIgnoringCase(segment, k); });
    });
    if (keyworded) continue;
    const auto& [fileBegin, fileEnd] = segments[n - 1];
    if (!isStreamFile(text.substr(fileBegin, fileEnd - fileBegin))) continue;
    for (const auto& segment : {segments[n - 3], segments[n - 2]}) {
      if (segment.second > segment.first) spans.push_back(segment);
    }
  }
}

void maskQueryValues(std::string_view text, std::vector<Span>& spans) {
  // Looks at each '=' in the text, with or without a '?' before it, so "password=abc" in a plain
  // message is masked too.
  for (auto eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    std::size_t keyBegin = eq;
    // Walks back over the key name; it stops at '?', '&', a blank or any other character outside
    // the run.
    while (keyBegin > 0 && (isWordChar(text[keyBegin - 1]) || text[keyBegin - 1] == '_'))
      --keyBegin;
    const auto key = text.substr(keyBegin, eq - keyBegin);
    if (std::none_of(kQueryKeys.begin(), kQueryKeys.end(),
                     [&](std::string_view k) { return equalsIgnoringCase(key, k); })) {
      continue;
    }
    // In "pass=a b&x=1" the value runs to the '&' and includes the blank; with no stop on the line
    // it would end at the blank.
    const std::size_t valueEnd = credentialEnd(text, eq + 1, "&#;");
    if (valueEnd > eq + 1) spans.emplace_back(eq + 1, valueEnd);
  }
}

std::string percentEncoded(std::string_view text, bool upperHex) {
  // Encoders differ in the case of hex digits: a slash may appear as %2F or %2f, so redactWith()
  // searches for both.
  const char* hex = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F as well.
    const auto b = static_cast<unsigned char>(c);
    if (isWordChar(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 0xf];
    }
  }
  return out;
}

void maskSecret(std::string_view text, std::string_view secret, std::vector<Span>& spans) {
  // An empty string is found at every position and would put marks throughout the text.
  if (secret.empty()) return;
  // Advances by one byte, not by the length of the secret, so overlapping occurrences are found;
  // their ranges merge later.
  for (auto at = text.find(secret); at != std::string_view::npos; at = text.find(secret, at + 1)) {
    const std::size_t end = at + secret.size();
    // The secret "bob" is not masked inside "bobby". An edge of the secret that is not a letter or
    // digit needs no boundary, so "pw!" is masked in "pw!x".
    const bool wordBefore = at > 0 && isWordChar(text[at - 1]) && isWordChar(secret.front());
    const bool wordAfter = end < text.size() && isWordChar(text[end]) && isWordChar(secret.back());
    if (!wordBefore && !wordAfter) spans.emplace_back(at, end);
  }
}

std::string redactWith(std::string_view text, std::span<const std::string_view> secrets) {
  std::vector<Span> spans;
  maskUserInfo(text, spans);
  maskPathCredentials(text, spans);
  maskStreamFileCredentials(text, spans);
  maskQueryValues(text, spans);
  for (const auto secret : secrets) {
    // A secret with nothing to encode gives the same ranges three times; merging reduces them to
    // one mark.
    maskSecret(text, secret, spans);
    maskSecret(text, percentEncoded(secret, true), spans);
    maskSecret(text, percentEncoded(secret, false), spans);
  }
  if (spans.empty()) return std::string(text);

  // Merging looks only at the next range, so the ranges must be ordered by their start.
  std::sort(spans.begin(), spans.end());
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  // The inner loop advances i past each range it absorbs. Ranges 5 to 8 and 8 to 12 give one mark,
  // while 5 to 8 and 9 to 12 give two with the byte at 8 kept between them.
  for (std::size_t i = 0; i < spans.size();) {
    auto [begin, end] = spans[i];
    // Overlapping or touching masks become one.
    for (++i; i < spans.size() && spans[i].first <= end; ++i) end = std::max(end, spans[i].second);
    begin = std::max(begin, copied);
    out.append(text.substr(copied, begin - copied));
    out.append(kRedacted);
    copied = end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::string redact(std::string_view text, std::initializer_list<std::string_view> secrets) {
  return redactWith(text, std::span<const std::string_view>(secrets.begin(), secrets.size()));
}

std::string redact(std::string_view text, const std::vector<std::string>& secrets) {
  // The views point into the caller's strings, which outlive the call.
  const std::vector<std::string_view> views(secrets.begin(), secrets.end());
  return redactWith(text, views);
}

QString redact(const QString& text, const QStringList& secrets) {
  std::vector<std::string> utf8;
  utf8.reserve(secrets.size());
  // Converted to UTF-8 because the search and the percent-encoding work on bytes: é is also looked
  // for as %C3%A9.
  for (const auto& s : secrets) utf8.push_back(s.toStdString());
  return QString::fromStdString(redact(text.toStdString(), utf8));
}

}  // namespace tarvio::support::log
