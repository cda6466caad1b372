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

namespace {

// U+202A to U+202E (embeddings, overrides, their end) and U+2066 to U+2069 (isolates).
bool isBidiControl(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Line and paragraph separators, tabs and every other control character.
bool readsAsBlank(QChar c) {
  return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
         c.category() == QChar::Separator_Paragraph || c.isSpace();
}

}  // namespace

QString displayLine(const QString& name) {
  QString line;
  line.reserve(name.size() + 2);
  bool blank = false;
  for (const QChar c : name) {
    if (isBidiControl(c.unicode())) continue;
    if (readsAsBlank(c)) {
      blank = !line.isEmpty();
      continue;
    }
    if (blank) line += QLatin1Char(' ');
    blank = false;
    line += c;
  }
  if (line.isEmpty()) return line;
  return QChar(0x2068) + line + QChar(0x2069);
}

}  // namespace tarvio::support::text
