#include "catalogue/epg_lookup_keys.h"

#include <QString>
#include <array>

namespace tarvio::catalogue {

namespace {

// An alias key of the guide and the canonical XMLTV id it stands for (both lower case).
struct EpgChannelAlias {
  std::string_view key;
  std::string_view canonicalId;
};

// Channel ids yielded when a channel's lower-case name contains the word.
struct EpgNamePattern {
  std::string_view word;
  std::array<std::string_view, 5> ids;
};

// The live catalogue owns these tables; they start empty and are filled with it.
constexpr std::array<EpgChannelAlias, 0> kAliases{};
constexpr std::array<EpgNamePattern, 0> kNamePatterns{};

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string canonicalLiveEpgChannelId(std::string_view epgChannelId) {
  const std::string key = qText(epgChannelId).trimmed().toLower().toStdString();
  for (const auto& alias : kAliases) {
    if (alias.key == key || alias.canonicalId == key) return std::string(alias.canonicalId);
  }
  return "";
}

std::vector<std::string> epgLookupKeysForChannel(std::string_view name,
                                                 std::string_view epgChannelId,
                                                 std::int64_t streamId) {
  const std::string id = std::to_string(streamId);
  std::vector<std::string> keys{id, id};
  const QString trimmedId = qText(epgChannelId).trimmed();
  if (!trimmedId.isEmpty()) {
    keys.push_back(trimmedId.toStdString());
    keys.push_back(trimmedId.toLower().toStdString());
    const std::string canonical = canonicalLiveEpgChannelId(epgChannelId);
    if (!canonical.empty()) {
      keys.push_back(canonical);
      for (const auto& alias : kAliases) {
        if (alias.canonicalId == canonical) keys.emplace_back(alias.key);
      }
    }
  }
  const std::string lowerName = qText(name).trimmed().toLower().toStdString();
  for (const auto& pattern : kNamePatterns) {
    if (lowerName.find(pattern.word) == std::string::npos) continue;
    for (const auto& patternId : pattern.ids) {
      if (!patternId.empty()) keys.emplace_back(patternId);
    }
  }
  if (!lowerName.empty()) keys.push_back(lowerName);
  return keys;
}

}  // namespace tarvio::catalogue
