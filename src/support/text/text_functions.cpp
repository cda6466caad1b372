#include "support/text/text_functions.h"

#include <QString>

namespace tarvio::support::text {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The white space QString::trimmed removes, as far as ASCII goes.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmedAscii(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// ASCII text, by far the most common, is handled without a round trip through UTF-16.
std::string trimmed(std::string_view text) {
  if (isAscii(text)) return std::string(trimmedAscii(text));
  return toQString(text).trimmed().toStdString();
}

std::string lowerTrimmed(std::string_view text) {
  if (isAscii(text)) return lowerAscii(trimmedAscii(text));
  return toQString(text).trimmed().toLower().toStdString();
}

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tarvio::support::text
