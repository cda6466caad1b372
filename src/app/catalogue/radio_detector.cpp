/*
 * Recognises radio stations by their stream type, category name or channel name, and filters them
 * out of channel lists. The name tests share one matcher, which tries cheap substring searches
 * before the regular expression.
 */
#include "catalogue/radio_detector.h"

#include <QRegularExpression>
#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

bool matchesRadio(std::string_view text) {
  static const QRegularExpression kRadioName(
      QStringLiteral("radio|radiouri|radios|\\bfm\\b|webradio|netradio"),
      QRegularExpression::CaseInsensitiveOption);
  if (text.empty()) return false;
  // Every alternative holds "radio" or "fm": most names are settled without the pattern.
  const std::string lower = support::text::lowerAscii(text);
  if (lower.find("radio") != std::string::npos) return true;
  if (lower.find("fm") == std::string::npos) return false;
  // Only names with "fm" but no "radio" get here, and the pattern wants it as a whole word: "Kiss
  // FM" matches, "FMTV" does not.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).contains(kRadioName);
}

}  // namespace

bool RadioDetector::isRadioCategoryName(std::string_view name) { return matchesRadio(name); }

bool RadioDetector::isRadioCategory(const data::LiveCategory& category) {
  return !category.isVirtual && isRadioCategoryName(category.categoryName);
}

bool RadioDetector::isRadioStream(const data::LiveStream& stream, const std::string* categoryName) {
  if (support::text::lowerAscii(stream.streamType) == "radio") return true;
  // A name passed in wins over the stream's own, even when it is empty.
  const std::string_view category = categoryName          ? std::string_view(*categoryName)
                                    : stream.categoryName ? std::string_view(*stream.categoryName)
                                                          : std::string_view();
  if (matchesRadio(category)) return true;
  // A radio-like name alone is not enough: a channel with both an icon and an EPG id is kept as
  // television.
  return matchesRadio(stream.name) && (stream.streamIcon.empty() || stream.epgChannelId.empty());
}

std::vector<data::LiveStream> RadioDetector::excludeRadioStreams(
    const std::vector<data::LiveStream>& streams,
    const std::unordered_map<std::string, std::string>& categoryNamesById) {
  std::vector<data::LiveStream> kept;
  kept.reserve(streams.size());
  for (const auto& s : streams) {
    const auto it = categoryNamesById.find(s.categoryId);
    // An unknown category id passes null, which makes isRadioStream() fall back to the stream's
    // own category name.
    if (!isRadioStream(s, it == categoryNamesById.end() ? nullptr : &it->second)) kept.push_back(s);
  }
  return kept;
}

}  // namespace tarvio::catalogue
