#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"

namespace tarvio::live {

// The guide list rules the player's sheets share. Pure: they take "now" in whole unix seconds
// (data::epgNowSeconds of the screen's clock) and never change their inputs; empty lists,
// missing programmes and entries without times or texts are fine.

enum class PlayerEpgRowKind { past, live, future };

// "<start text>|<title>" and "<start timestamp>|<title>".
std::string epgTextKey(const data::EpgEntry& entry);
std::string epgTimeKey(const data::EpgEntry& entry);

// The archive sheet's rows: the titled current programme first (even though it cannot be
// replayed), then every replayable programme newest first, each programme once.
std::vector<data::EpgEntry> buildArchiveReplayList(const std::vector<data::EpgEntry>& listings,
                                                   const std::optional<data::EpgEntry>& current,
                                                   const data::LiveStream& channel,
                                                   std::int64_t nowSecs);

// The guide to show after a fetch: the fresh entries, keeping the shown one's now-playing and
// archive flags and its texts where the fresh ones are blank; a shorter (or empty) answer never
// replaces a longer guide.
std::vector<data::EpgEntry> mergeEpgTimelineListings(const std::vector<data::EpgEntry>& fresh,
                                                     const std::vector<data::EpgEntry>& existing);

// The player's panel listing: the listings, the titled now and next programmes added unless
// listed already, sorted by start.
std::vector<data::EpgEntry> buildMergedPlayerEpgListings(
    const std::vector<data::EpgEntry>& listings, const std::optional<data::EpgEntry>& nowProgramme,
    const std::optional<data::EpgEntry>& nextProgramme);

// The timeline rows: each programme once, sorted by start, the titled current one added when
// missing.
std::vector<data::EpgEntry> buildPlayerEpgTimelineList(
    const std::vector<data::EpgEntry>& listings, const std::optional<data::EpgEntry>& current);

// The row that gets the focus first.
int playerEpgTimelineFocusIndex(const std::vector<data::EpgEntry>& timeline,
                                const std::optional<data::EpgEntry>& current, std::int64_t nowSecs);

// The start timestamp by which `entry` matches `hint`, or none.
std::optional<std::int64_t> timelineMatchTs(const data::EpgEntry& entry,
                                            const data::EpgEntry& hint);
// The listing's entry for `hint`: by timestamp first, then by start text and title.
std::optional<data::EpgEntry> findTimelineEntry(const std::vector<data::EpgEntry>& listings,
                                                const std::optional<data::EpgEntry>& hint);

// The entry on air: by its times, then by the now-playing flag, then the listing's match of
// the hint (or the hint itself).
std::optional<data::EpgEntry> resolveTimelineNowPlaying(const std::vector<data::EpgEntry>& listings,
                                                        const std::optional<data::EpgEntry>& hint,
                                                        std::int64_t nowSecs);
// The entry after `nowEntry`. Without one, the entry on air is found by its times and flag
// only; when none is on air, the listing's match of the next hint (or the hint) is next.
std::optional<data::EpgEntry> resolveTimelineNextPlaying(
    const std::vector<data::EpgEntry>& listings, const std::optional<data::EpgEntry>& hint,
    const std::optional<data::EpgEntry>& nowEntry, std::int64_t nowSecs);

PlayerEpgRowKind playerEpgRowKind(const data::EpgEntry& entry,
                                  const std::optional<data::EpgEntry>& current,
                                  std::int64_t nowSecs);

}  // namespace tarvio::live
