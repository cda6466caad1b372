#include "support/log/redact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>

namespace tarvio::support::log {

namespace {

using Span = std::pair<std::size_t, std::size_t>;  // [begin, end) of the text to mask

constexpr std::array<std::string_view, 5> kPathKeywords = {"live", "movie", "series", "timeshift",
                                                           "radio"};
constexpr std::array<std::string_view, 10> kQueryKeys = {
    "username", "user",  "password",     "pass",    "passwd",
    "pwd",      "token", "access_token", "api_key", "apikey"};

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
  while (from < text.size() && !endsComponent(text[from]) &&
         stops.find(text[from]) == std::string_view::npos) {
    ++from;
  }
  return from;
}

void maskUserInfo(std::string_view text, std::vector<Span>& spans) {
  for (auto at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
    const std::size_t begin = at + 3;
    const std::size_t end = componentEnd(text, begin, "/?#");
    const auto authority = text.substr(begin, end - begin);
    const auto atSign = authority.rfind('@');
    if (atSign == std::string_view::npos) continue;
    const auto colon = authority.substr(0, atSign).find(':');
    if (colon == std::string_view::npos) {
      spans.emplace_back(begin, begin + atSign);
    } else {
      spans.emplace_back(begin, begin + colon);
      spans.emplace_back(begin + colon + 1, begin + atSign);
    }
  }
}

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
    const std::size_t userEnd = componentEnd(text, userBegin, "/?#");
    if (userEnd == userBegin || userEnd >= text.size() || text[userEnd] != '/') continue;
    const std::size_t passBegin = userEnd + 1;
    const std::size_t passEnd = componentEnd(text, passBegin, "/?#");
    if (passEnd == passBegin) continue;
    spans.emplace_back(userBegin, userEnd);
    spans.emplace_back(passBegin, passEnd);
    slash = passEnd - 1;
  }
}

void maskQueryValues(std::string_view text, std::vector<Span>& spans) {
  for (auto eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    std::size_t keyBegin = eq;
    while (keyBegin > 0 && (isWordChar(text[keyBegin - 1]) || text[keyBegin - 1] == '_'))
      --keyBegin;
    const auto key = text.substr(keyBegin, eq - keyBegin);
    if (std::none_of(kQueryKeys.begin(), kQueryKeys.end(),
                     [&](std::string_view k) { return equalsIgnoringCase(key, k); })) {
      continue;
    }
    const std::size_t valueEnd = componentEnd(text, eq + 1, "&#;");
    if (valueEnd > eq + 1) spans.emplace_back(eq + 1, valueEnd);
  }
}

std::string percentEncoded(std::string_view text, bool upperHex) {
  const char* hex = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  for (const char c : text) {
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
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != std::string_view::npos; at = text.find(secret, at + 1)) {
    const std::size_t end = at + secret.size();
    const bool wordBefore = at > 0 && isWordChar(text[at - 1]) && isWordChar(secret.front());
    const bool wordAfter = end < text.size() && isWordChar(text[end]) && isWordChar(secret.back());
    if (!wordBefore && !wordAfter) spans.emplace_back(at, end);
  }
}

std::string redactWith(std::string_view text, std::span<const std::string_view> secrets) {
  std::vector<Span> spans;
  maskUserInfo(text, spans);
  maskPathCredentials(text, spans);
  maskQueryValues(text, spans);
  for (const auto secret : secrets) {
    maskSecret(text, secret, spans);
    maskSecret(text, percentEncoded(secret, true), spans);
    maskSecret(text, percentEncoded(secret, false), spans);
  }
  if (spans.empty()) return std::string(text);

  std::sort(spans.begin(), spans.end());
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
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
  const std::vector<std::string_view> views(secrets.begin(), secrets.end());
  return redactWith(text, views);
}

QString redact(const QString& text, const QStringList& secrets) {
  std::vector<std::string> utf8;
  utf8.reserve(secrets.size());
  for (const auto& s : secrets) utf8.push_back(s.toStdString());
  return QString::fromStdString(redact(text.toStdString(), utf8));
}

}  // namespace tarvio::support::log
