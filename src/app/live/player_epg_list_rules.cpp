/*
 * Works out which programmes a guide list shows, in what order, and which of them is on air, next,
 * past or focused. List builders drop duplicates and sort, the merge settles a fetched guide
 * against the shown one, and the resolvers look for an entry by time, then by flag, then by a hint
 * from elsewhere. Two notions of "the same programme" run through it: start text plus title, and
 * start timestamp plus title, so an entry lacking one kind of start can still be matched by the
 * other. A timestamp below 1 counts as missing.
 */
#include "live/player_epg_list_rules.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "support/text/text_functions.h"

namespace tarvio::live {

namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;

// Compares the same two fields that epgTextKey joins. Timestamps play no part, so two entries
// without start texts are equal as soon as their titles are.
bool sameTextAndTitle(const EpgEntry& a, const EpgEntry& b) {
  return a.start == b.start && a.title == b.title;
}

// Both paths of mergeEpgTimelineListings that keep the existing guide go through here, so its
// result has resolved times whichever guide wins.
Entries resolvedAll(const Entries& entries) {
  Entries out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(e.withResolvedStartEnd());
  return out;
}

// On air by its times (a real span), else by the now-playing flag.
std::optional<EpgEntry> onAir(const Entries& listings, std::int64_t nowSecs) {
  // The span is half open: with programmes at 1000–1600 and 1600–2200, the moment 1600 belongs to
  // the second alone. Entries with no start or an empty span are left to the flag below.
  for (const auto& e : listings) {
    if (e.startTimestamp >= 1 && e.startTimestamp < e.stopTimestamp &&
        e.startTimestamp <= nowSecs && nowSecs < e.stopTimestamp) {
      return e;
    }
  }
  for (const auto& e : listings) {
    if (e.isNowPlaying) return e;
  }
  return std::nullopt;
}

// The time key without building its text: the start timestamp and the title.
using TimeKeyView = std::pair<std::int64_t, std::string_view>;
// Hashes by content, as the pair's own equality compares. The views point into the entries'
// titles, so a set of them must not outlive the list it was filled from.
struct TimeKeyHash {
  std::size_t operator()(const TimeKeyView& key) const {
    return std::hash<std::int64_t>()(key.first) * 31 + std::hash<std::string_view>()(key.second);
  }
};

bool sameTimeKey(const EpgEntry& a, const EpgEntry& b) {
  return a.startTimestamp == b.startTimestamp && a.title == b.title;
}

// Copies of the entries, sorted by start (ties keep their order); each entry is copied once.
Entries copiedByStart(std::vector<const EpgEntry*>& entries) {
  // Only the caller's pointers are reordered; the entries they point to must live until the copies
  // are made below. Entries with timestamp 0 come out first.
  std::stable_sort(entries.begin(), entries.end(), [](const EpgEntry* a, const EpgEntry* b) {
    return a->startTimestamp < b->startTimestamp;
  });
  Entries out;
  out.reserve(entries.size());
  for (const EpgEntry* e : entries) out.push_back(*e);
  return out;
}

// Prefers the listing's own entry to the hint, since it may carry times or flags the hint lacks. A
// hint the listing does not know is returned unchanged, and no hint gives none.
std::optional<EpgEntry> matchOrHint(const Entries& listings, const std::optional<EpgEntry>& hint) {
  if (auto found = findTimelineEntry(listings, hint)) return found;
  return hint;
}

}  // namespace

std::string epgTextKey(const EpgEntry& entry) { return entry.start + "|" + entry.title; }

std::string epgTimeKey(const EpgEntry& entry) {
  return std::to_string(entry.startTimestamp) + "|" + entry.title;
}

// The current programme takes the first place and reserves its text key, so its replayable copy is
// dropped later. The rest are filtered first and sorted before duplicates go, which leaves the
// newest of several entries with one start text and title.
Entries buildArchiveReplayList(const Entries& listings, const std::optional<EpgEntry>& current,
                               const data::LiveStream& channel, std::int64_t nowSecs) {
  Entries out;
  std::unordered_set<std::string> keys;
  const bool currentFirst = current && !current->title.empty();
  if (currentFirst) {
    keys.insert(epgTextKey(*current));
    out.push_back(*current);
  }
  Entries replayable;
  for (const auto& e : listings) {
    if (e.canReplayOn(channel, nowSecs)) replayable.push_back(e);
  }
  std::stable_sort(replayable.begin(), replayable.end(), [](const EpgEntry& a, const EpgEntry& b) {
    return a.startTimestamp > b.startTimestamp;
  });
  for (auto& e : replayable) {
    // This also covers a current programme with an empty title: it was not put first and reserved
    // no key, yet its entry in the listing is still left out.
    if (current && sameTextAndTitle(e, *current)) continue;
    if (!keys.insert(epgTextKey(e)).second) continue;
    out.push_back(std::move(e));
  }
  return out;
}

// Fresh entries are matched to existing ones by start timestamp alone, so a changed title does not
// stop flags and texts from being carried over. The counts are compared before anything is
// returned: 3 fresh against 5 existing gives the existing 5, while 5 against 5 gives the fresh
// ones.
Entries mergeEpgTimelineListings(const Entries& fresh, const Entries& existing) {
  if (fresh.empty()) return resolvedAll(existing);
  std::unordered_map<std::int64_t, const EpgEntry*> byStart;
  for (const auto& e : existing) {
    // Entries without a timestamp stay out, or they would all share the key 0. Of several with one
    // start, the last is kept.
    if (e.startTimestamp > 0) byStart[e.startTimestamp] = &e;
  }
  Entries merged;
  merged.reserve(fresh.size());
  for (const auto& f : fresh) {
    EpgEntry entry = f.withResolvedStartEnd();
    const auto match =
        entry.startTimestamp >= 1 ? byStart.find(entry.startTimestamp) : byStart.end();
    if (match != byStart.end()) {
      const EpgEntry& old = *match->second;
      // The flags are joined with "or": a fresh entry can set one but not clear one the old entry
      // had.
      entry.isNowPlaying = entry.isNowPlaying || old.isNowPlaying;
      entry.hasArchive = entry.hasArchive || old.hasArchive;
      if (entry.start.empty()) entry.start = old.start;
      if (entry.end.empty()) entry.end = old.end;
    }
    merged.push_back(std::move(entry));
  }
  if (merged.size() < existing.size()) return resolvedAll(existing);
  return merged;
}

// Works on pointers to avoid copying entries before the sort. Duplicates already within the
// listings stay; only the two extras are checked.
Entries buildMergedPlayerEpgListings(const Entries& listings,
                                     const std::optional<EpgEntry>& nowProgramme,
                                     const std::optional<EpgEntry>& nextProgramme) {
  std::vector<const EpgEntry*> kept;
  kept.reserve(listings.size() + 2);
  for (const auto& e : listings) kept.push_back(&e);
  for (const auto* extra : {&nowProgramme, &nextProgramme}) {
    if (!*extra || support::text::trimmed((*extra)->title).empty()) continue;
    // The now programme is already in the list when the next one is checked, so if both name the
    // same programme it is added once.
    if (std::any_of(kept.begin(), kept.end(),
                    [&](const EpgEntry* e) { return sameTimeKey(*e, **extra); })) {
      continue;
    }
    kept.push_back(&**extra);
  }
  return copiedByStart(kept);
}

// Listings are thinned by timestamp and title, the first of each pair staying, while the current
// programme is looked up by start text and title.
Entries buildPlayerEpgTimelineList(const Entries& listings,
                                   const std::optional<EpgEntry>& current) {
  std::vector<const EpgEntry*> kept;
  kept.reserve(listings.size() + 1);
  std::unordered_set<TimeKeyView, TimeKeyHash> keys;
  keys.reserve(listings.size());
  for (const auto& e : listings) {
    if (keys.insert({e.startTimestamp, e.title}).second) kept.push_back(&e);
  }
  if (current && !current->title.empty() &&
      std::none_of(kept.begin(), kept.end(),
                   [&](const EpgEntry* e) { return sameTextAndTitle(*e, *current); })) {
    kept.push_back(&*current);
  }
  return copiedByStart(kept);
}

// Tries the surest sign first: the current programme's timestamp, its text and title, the span
// around now, then the flags. With no match, or with fewer than two rows, the answer is 0, so an
// empty timeline also gives 0 and callers must check the size before indexing.
int playerEpgTimelineFocusIndex(const Entries& timeline, const std::optional<EpgEntry>& current,
                                std::int64_t nowSecs) {
  if (timeline.size() < 2) return 0;
  const auto indexOf = [&](auto&& pred) -> std::optional<int> {
    const auto it = std::find_if(timeline.begin(), timeline.end(), pred);
    if (it == timeline.end()) return std::nullopt;
    return static_cast<int>(it - timeline.begin());
  };
  if (current) {
    if (current->startTimestamp > 0) {
      if (auto i = indexOf(
              [&](const EpgEntry& e) { return e.startTimestamp == current->startTimestamp; })) {
        return *i;
      }
    }
    if (auto i = indexOf([&](const EpgEntry& e) { return sameTextAndTitle(e, *current); })) {
      return *i;
    }
  }
  if (auto i = indexOf([&](const EpgEntry& e) {
        return e.startTimestamp <= nowSecs && nowSecs < e.stopTimestamp;
      })) {
    return *i;
  }
  if (auto i = indexOf([&](const EpgEntry& e) { return e.isNowPlaying || e.isLiveNow(nowSecs); })) {
    return *i;
  }
  return 0;
}

// When both sides have timestamps these alone decide, and titles are ignored. Otherwise both start
// texts must be present and equal, as must the titles: an entry at 1000 with "20:00" and "News"
// matches an untimed hint with the same texts and gives 1000.
std::optional<std::int64_t> timelineMatchTs(const EpgEntry& entry, const EpgEntry& hint) {
  if (entry.startTimestamp > 0 && hint.startTimestamp > 0) {
    if (entry.startTimestamp == hint.startTimestamp) return entry.startTimestamp;
    return std::nullopt;
  }
  if (entry.start.empty() || hint.start.empty() || !sameTextAndTitle(entry, hint)) {
    return std::nullopt;
  }
  // A match by text on an entry without a timestamp has nothing to return; findTimelineEntry picks
  // such entries up in its second pass.
  if (entry.startTimestamp < 1) return std::nullopt;
  return entry.startTimestamp;
}

std::optional<EpgEntry> findTimelineEntry(const Entries& listings,
                                          const std::optional<EpgEntry>& hint) {
  if (!hint) return std::nullopt;
  for (const auto& e : listings) {
    if (timelineMatchTs(e, *hint)) return e;
  }
  // Runs only after the whole list failed by timestamp, so a text match early in the list cannot
  // beat a timestamp match further down. It also accepts equal texts whose timestamps differ.
  for (const auto& e : listings) {
    if (sameTextAndTitle(e, *hint)) return e;
  }
  return std::nullopt;
}

std::optional<EpgEntry> resolveTimelineNowPlaying(const Entries& listings,
                                                  const std::optional<EpgEntry>& hint,
                                                  std::int64_t nowSecs) {
  if (listings.empty()) return hint;
  if (auto e = onAir(listings, nowSecs)) return e;
  return matchOrHint(listings, hint);
}

std::optional<EpgEntry> resolveTimelineNextPlaying(const Entries& listings,
                                                   const std::optional<EpgEntry>& hint,
                                                   const std::optional<EpgEntry>& nowEntry,
                                                   std::int64_t nowSecs) {
  if (listings.empty()) return hint;
  // The next hint is never taken for the entry on air: the programme after it would read as
  // next.
  const std::optional<EpgEntry> now = nowEntry ? nowEntry : onAir(listings, nowSecs);
  // Takes the first later start in list order, so the listings must ascend by start for this to be
  // the following programme: with starts 100, 200, 300 and 200 on air, the answer is 300. If the
  // entry on air is the last, the hint decides.
  if (now && now->startTimestamp > 0) {
    for (const auto& e : listings) {
      if (e.startTimestamp > now->startTimestamp) return e;
    }
  }
  return matchOrHint(listings, hint);
}

// Order matters: the current programme is live even when its times say it has ended, and the live
// checks come before the past ones.
PlayerEpgRowKind playerEpgRowKind(const EpgEntry& entry, const std::optional<EpgEntry>& current,
                                  std::int64_t nowSecs) {
  if (current && sameTextAndTitle(entry, *current)) return PlayerEpgRowKind::live;
  if (entry.isLiveNow(nowSecs) || entry.isNowPlaying) return PlayerEpgRowKind::live;
  if (entry.stopTimestamp > 0 && nowSecs >= entry.stopTimestamp) return PlayerEpgRowKind::past;
  // Reached when the stop is missing or still ahead. An entry with start 1000 and no stop that is
  // not live is past at 1500 and future at 900.
  if (nowSecs >= entry.startTimestamp &&
      (entry.isPastProgram(nowSecs) ||
       (entry.startTimestamp > 0 && entry.startTimestamp < nowSecs))) {
    return PlayerEpgRowKind::past;
  }
  return PlayerEpgRowKind::future;
}

}  // namespace tarvio::live
