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

std::string trimmed(std::string_view text) { return toQString(text).trimmed().toStdString(); }

std::string lowerTrimmed(std::string_view text) {
  return toQString(text).trimmed().toLower().toStdString();
}

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tarvio::support::text
