#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/live_auto_quality_selector.h"
#include "catalogue/live_channel_group.h"
#include "catalogue/live_channel_tables.h"
#include "catalogue/live_quality_preferences.h"
#include "catalogue/live_quality_tier.h"
#include "data/options/live_list_mode.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// The index of live channel families (the quality variants of one station) and the
// live list rules over it: which variant to play, which rows offer catch-up, how a family is shown
// as one list row. The index only grows as lists are consolidated; clear() empties it. Families
// are looked up only in the compact list mode, though the index is built in either mode.
// UI thread only; no locking.
class LiveChannelGroupService {
 public:
  using GroupPtr = std::shared_ptr<const LiveChannelGroup>;

  // The program's index, for the list rules that do not take one yet; code that can takes it from
  // its options or the frame (liveChannelGroupServiceProvider).
  static LiveChannelGroupService& instance();
  // Compact mode, the tables of the operator settings, not on the operator's panel.
  LiveChannelGroupService();

  data::LiveListMode listMode() const { return m_listMode; }
  void setListMode(data::LiveListMode mode) {
    m_listMode = mode;
    ++m_revision;
  }
  const LiveChannelTables& tables() const { return *m_tables; }
  void setTables(LiveChannelTables tables) {
    m_tables = std::make_shared<const LiveChannelTables>(std::move(tables));
    ++m_revision;
  }
  // Whether the account's panel is the operator's own: only there do the ids of the archive
  // table name real streams. Elsewhere the panel's own archive flags decide.
  bool onOperatorPanel() const { return m_operatorPanel; }
  void setOnOperatorPanel(bool onOperatorPanel) {
    m_operatorPanel = onOperatorPanel;
    ++m_revision;
  }
  // The session calls it with the account's server address at every sign-in.
  void setPanelServer(std::string_view serverUrl);
  // The image service whose logos rank above others; empty lifts none.
  void setLogoImageHost(std::string host) {
    m_logoImageHost = std::move(host);
    ++m_revision;
  }
  // Empties the four maps; the list mode and the settings stay.
  void clear();
  // Moves on with every change of the settings above or of the maps (every indexing counts as
  // one): a caller may keep a list it folded while the revision and its input stay the same.
  std::uint64_t revision() const { return m_revision; }

  // Name rules (no index).
  static std::string normalizeName(std::string_view name);
  static LiveQualityTier detectTier(std::string_view name);
  static std::string baseNameForStream(std::string_view name);
  static std::string titleCase(std::string_view text);
  // The canonical EPG id by the alias table, else the trimmed lower-case id itself.
  std::string canonicalEpgId(std::string_view epgChannelId) const;
  bool qualifiesForPilotGrouping(const data::LiveStream& stream) const;
  // "epg:…", "name:…", or empty for none.
  std::string familyKey(const data::LiveStream& stream) const;

  // Families.
  void rebuildIndex(const std::vector<data::LiveStream>& streams);
  GroupPtr groupForListStream(const data::LiveStream& stream) const;
  GroupPtr resolvePilotGroupForStream(const data::LiveStream& stream) const;
  // fibra, uhd4k, fhd, hd, h265, sd as far as present.
  static std::vector<LiveQualityTier> availableTiers(const LiveChannelGroup& group);
  std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const;

  // The user's quality choice per family and the automatic choice, read by the rules below.
  LiveQualityPreferences& qualityPreferences() { return m_quality; }
  const LiveQualityPreferences& qualityPreferences() const { return m_quality; }
  LiveAutoQualitySelector& autoQuality() { return m_autoQuality; }

  // Quality selection for a list row the user chose.
  data::LiveStream playbackStream(const data::LiveStream& stream) const;
  data::LiveStream instantPlaybackStream(const data::LiveStream& stream) const;
  std::vector<data::LiveStream> playbackFailoverCandidates(
      const data::LiveStream& stream, LiveQualityTier cap,
      const data::LiveStream& firstChoice) const;
  std::string qualityLabelForPlayback(const data::LiveStream& playing) const;
  std::optional<LiveQualityTier> activeTierForPlayback(const data::LiveStream& playing) const;
  std::vector<LiveQualityTier> qualityTiersForInfoBar(const data::LiveStream& row,
                                                      const data::LiveStream& playing) const;

  // Catch-up.
  std::optional<std::int64_t> functionalArchiveStreamIdFor(const data::LiveStream& row) const;
  bool hasArchiveForList(const data::LiveStream& row) const;
  std::int64_t archiveDurationDaysForList(const data::LiveStream& row) const;
  data::LiveStream catchupStreamForList(const data::LiveStream& row) const;
  data::LiveStream resolveCatchupStream(const data::LiveStream& row,
                                        const std::vector<data::LiveStream>& archivedStreams) const;
  void indexFunctionalArchiveFromCatalog(const std::vector<data::LiveStream>& streams);
  void indexCatchupCatalog(const std::vector<data::LiveStream>& streams);
  void rebuildIndexFromCatalog(const std::vector<data::LiveStream>& allStreams);
  const data::LiveStream* catchupFromCatalogIndex(const data::LiveStream& stream) const;

  // List rows.
  std::vector<data::LiveStream> consolidateForDisplay(const std::vector<data::LiveStream>& streams);
  // consolidateForDisplay worked on a worker, for a large list: over a copy of the index that
  // shares its maps until it changes them, which the index takes when nothing changed here
  // meanwhile (else the list is folded again). Rows, index and revision end as
  // consolidateForDisplay would leave them. Start it on the UI thread; the service outlives it.
  QCoro::Task<std::vector<data::LiveStream>> consolidateForDisplayOffLoop(
      std::shared_ptr<const std::vector<data::LiveStream>> streams);
  std::vector<data::LiveStream> consolidateCatchupForDisplay(
      const std::vector<data::LiveStream>& streams) const;
  data::LiveStream listRowForGroup(const LiveChannelGroup& group,
                                   const data::LiveStream& first) const;
  std::string formatListDisplayName(const data::LiveStream& stream) const;
  static LiveQualityTier tierBadgeForStream(const data::LiveStream& stream);
  int iconRank(std::string_view url) const;

  // Sizes of the four maps, for checks and figures.
  std::size_t familyCount() const { return m_index->groupsByKey.size(); }
  std::size_t groupedStreamCount() const { return m_index->groupsByStreamId.size(); }
  std::size_t catchupKeyCount() const { return m_index->catchupByKey.size(); }
  std::size_t catchupStreamCount() const { return m_index->catchupByStreamId.size(); }

 private:
  // What the rules read from a channel name, worked out once per distinct name.
  struct NameFacts {
    std::string lowerBase;
    LiveQualityTier tier = LiveQualityTier::unknown;
    bool specialStation = false;
    bool backupNamed = false;
  };
  // The four maps, shared with a fold's working copy until one of the two changes them.
  struct Index {
    std::unordered_map<std::string, GroupPtr> groupsByKey;
    std::unordered_map<std::int64_t, GroupPtr> groupsByStreamId;
    std::unordered_map<std::string, data::LiveStream> catchupByKey;
    std::unordered_map<std::int64_t, data::LiveStream> catchupByStreamId;
  };
  struct WorkingCopy {};
  // The settings and the shared index of `from`, none of its memo or quality choices.
  LiveChannelGroupService(WorkingCopy, const LiveChannelGroupService& from);
  // The maps to change, copied first while another holds them.
  Index& changedIndex();

  static NameFacts factsOf(const std::string& name);
  const NameFacts& facts(const std::string& name) const;
  bool isSpecialStation(const data::LiveStream& stream) const;
  // The rules above over a channel's name facts and canonical EPG id, worked out once per
  // channel by the callers that walk whole lists.
  bool qualifiesForPilotGrouping(const NameFacts& name, const std::string& canonicalId) const;
  std::string familyKey(const NameFacts& name, const std::string& canonicalId) const;
  GroupPtr groupForListStream(const data::LiveStream& stream, const NameFacts& name) const;
  GroupPtr resolvePilotGroupForStream(const data::LiveStream& stream, const NameFacts& name) const;
  GroupPtr groupByKey(const std::string& key) const;
  void assignVariant(LiveTierVariants& primary, LiveTierVariants& backup, LiveQualityTier tier,
                     const data::LiveStream& stream) const;
  GroupPtr groupByStreamId(std::int64_t streamId) const;
  std::string listEpgChannelIdFor(const std::string& key,
                                  const std::vector<const data::LiveStream*>& members,
                                  const std::string& fallback) const;
  std::string bestListIconForGroup(const LiveChannelGroup& group,
                                   const data::LiveStream& first) const;
  std::string listDisplayNameForGroup(const LiveChannelGroup& group) const;
  std::string standaloneListDisplayName(const data::LiveStream& stream) const;
  void registerCatchupStream(const data::LiveStream& stream);
  const data::LiveStream* catchupByStreamId(std::int64_t streamId) const;
  const data::LiveStream* catchupByKey(const std::string& key) const;
  std::vector<data::LiveStream> consolidate(const std::vector<data::LiveStream>& streams,
                                            bool qualifiedOnly) const;

  data::LiveListMode m_listMode = data::LiveListMode::compact;
  std::shared_ptr<const LiveChannelTables> m_tables;
  bool m_operatorPanel = false;
  std::string m_logoImageHost;
  std::shared_ptr<Index> m_index = std::make_shared<Index>();
  mutable std::unordered_map<std::string, NameFacts> m_nameFacts;
  LiveQualityPreferences m_quality;
  LiveAutoQualitySelector m_autoQuality;
  std::uint64_t m_revision = 0;
};

// Whether the stream is the one station that is never grouped (Antena 3 Suceava).
bool liveMultiQualityExcludedStream(const data::LiveStream& stream);

}  // namespace tarvio::catalogue
