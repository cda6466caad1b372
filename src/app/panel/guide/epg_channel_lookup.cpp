/*
 * Holds the process-wide channel lookup and the stand-alone one that serves until another is
 * installed.
 */
#include "panel/guide/epg_channel_lookup.h"

#include <QString>

namespace tarvio::panel {

namespace {

// A channel standing for itself: no aliases, no family.
class StandAloneLookup : public EpgChannelLookup {
 public:
  // Stream id 42, EPG id " News.uk " and name " News One " give "42", "News.uk", "news one". Only
  // the name is lowercased; blank parts add no key.
  std::vector<std::string> keysForChannel(std::string_view name, std::string_view epgChannelId,
                                          std::int64_t streamId) const override {
    std::vector<std::string> keys{std::to_string(streamId)};
    const QString id =
        QString::fromUtf8(epgChannelId.data(), static_cast<qsizetype>(epgChannelId.size()))
            .trimmed();
    if (!id.isEmpty()) keys.push_back(id.toStdString());
    const QString lowerName =
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().toLower();
    if (!lowerName.isEmpty()) keys.push_back(lowerName.toStdString());
    return keys;
  }
  std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const override {
    return {stream.streamId};
  }
};

// Built on first use, so it can be called during static initialisation too.
std::shared_ptr<const EpgChannelLookup>& slot() {
  static std::shared_ptr<const EpgChannelLookup> lookup = std::make_shared<StandAloneLookup>();
  return lookup;
}

}  // namespace

// Returns a copy of the pointer, so a caller's lookup stays alive when install replaces it.
std::shared_ptr<const EpgChannelLookup> EpgChannelLookup::installed() { return slot(); }

void EpgChannelLookup::install(std::shared_ptr<const EpgChannelLookup> lookup) {
  slot() = lookup ? std::move(lookup) : std::make_shared<StandAloneLookup>();
}

}  // namespace tarvio::panel
