#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

namespace tarvio::support::log {

// What stands in place of every credential.
inline constexpr std::string_view kRedacted = "***";

// `text` made fit for a log line, a stored error or the screen: every credential of the stream
// and service addresses in it is replaced by "***". Masked, wherever they stand in the text:
// - the user info of an address ("http://user:pass@host" gives "http://***:***@host");
// - the two path segments after a "live", "movie", "series", "timeshift" or "radio" segment
//   ("/live/USER/PASS/1.ts" gives "/live/***/***/1.ts");
// - the two path segments before a last segment "<digits>.m3u8" or "<digits>.ts" of an address,
//   the radio form without a keyword ("http://h/USER/PASS/9.m3u8" gives "http://h/***/***/9.m3u8");
// - the values of the query keys username, user, password, pass, passwd, pwd, token,
//   access_token, api_key and apikey (any letter case);
// - each of `secrets` (a user name, a password, a token the caller knows), as it stands and
//   percent-encoded, wherever it is not part of a longer word of letters and digits.
// A path segment or query value is masked whole up to its "/" (or "&", "#", ";") on the same
// line, blanks, quotes and angle brackets included; without one it ends where free text ends an
// address (a blank, a quote, an angle bracket). Text without any of these comes back unchanged.
std::string redact(std::string_view text, std::initializer_list<std::string_view> secrets = {});
std::string redact(std::string_view text, const std::vector<std::string>& secrets);
QString redact(const QString& text, const QStringList& secrets = {});
inline std::string redact(const char* text, std::initializer_list<std::string_view> secrets = {}) {
  return redact(std::string_view(text), secrets);
}

}  // namespace tarvio::support::log
