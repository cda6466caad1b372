/*
 * Turns the XMLTV ids from the operator settings into lookup tables keyed by id, channel name or
 * station. fromIds checks the station keys of the settings against the fixed arrays below, and
 * logs and skips a row that does not fit, so one bad row costs only itself. Pilot ids are first
 * collected per station and then spread over the names and display names of that station, which is
 * why the pilot group is read before those two loops. current() builds the tables once, and the
 * lookups after that only read them.
 */
#include "catalogue/live_channel_tables.h"

#include <algorithm>
#include <array>

#include <QLoggingCategory>

#include "catalogue/live_rules_log.h"

namespace tarvio::catalogue {

namespace {

// A pilot name and the station whose id it carries (names of one station share the id).
struct PilotName {
  std::string_view name;
  std::string_view station;
};

// Settings are matched against the station column, not the name column: an id given for "b1 tv"
// serves both "b1" and "b1 tv", while a settings key "b1" is refused. The size must equal the
// number of rows, because a shorter list would be padded with empty names that enter the pilot
// name set.
constexpr std::array<PilotName, 54> kPilotNames{{
    {"antena 1", "antena 1"},
    {"pro tv", "pro tv"},
    {"kanal d", "kanal d"},
    {"kanal d 2", "kanal d 2"},
    {"prima tv", "prima tv"},
    {"digi 24", "digi 24"},
    {"digi sport 1", "digi sport 1"},
    {"digi sport 2", "digi sport 2"},
    {"digi sport 3", "digi sport 3"},
    {"digi sport 4", "digi sport 4"},
    {"prima sport 1", "prima sport 1"},
    {"prima sport 2", "prima sport 2"},
    {"prima sport 3", "prima sport 3"},
    {"prima sport 4", "prima sport 4"},
    {"prima sport 5", "prima sport 5"},
    {"antena 3 cnn", "antena 3 cnn"},
    {"antena 3", "antena 3 cnn"},
    {"happy channel", "happy channel"},
    {"antena stars", "antena stars"},
    {"acasa", "acasa"},
    {"axn", "axn"},
    {"b1", "b1 tv"},
    {"b1 tv", "b1 tv"},
    {"tvr 1", "tvr 1"},
    {"tvr 2", "tvr 2"},
    {"tvr 3", "tvr 3"},
    {"taraf tv", "taraf tv"},
    {"utv", "utv"},
    {"diva", "diva"},
    {"diva universal", "diva"},
    {"pro arena", "pro arena"},
    {"eurosport 1", "eurosport 1"},
    {"eurosport 2", "eurosport 2"},
    {"hbo", "hbo"},
    {"hbo 2", "hbo 2"},
    {"hbo 3", "hbo 3"},
    {"cinemax", "cinemax"},
    {"warner tv", "warner tv"},
    {"acasa gold", "acasa gold"},
    {"realitatea plus", "realitatea plus"},
    {"comedy central", "comedy central"},
    {"amc", "amc"},
    {"natgeo", "natgeo"},
    {"national geographic", "natgeo"},
    {"tlc", "tlc"},
    {"viasat history", "viasat history"},
    {"party mix", "party mix"},
    {"tvr cultural", "tvr cultural"},
    {"pro cinema", "pro cinema"},
    {"digi life", "digi life"},
    {"digi world", "digi world"},
    {"natgeo wild", "natgeo wild"},
    {"national geographic wild", "natgeo wild"},
    {"davinci learning", "davinci learning"},
}};

// "antena 3" carries the Antena 3 CNN id but is no pilot name of its own.
constexpr std::string_view kNotInPilotNameSet = "antena 3";

struct StationText {
  std::string_view station;
  std::string_view text;
};

// Each station here must also be a station in kPilotNames, since that is where its id is found.
// Stations such as "antena 1" and "pro tv" have no row and so add no display name, even with an id
// configured.
constexpr std::array<StationText, 34> kDisplayNames{{
    {"axn", "AXN"},
    {"acasa", "Acasa"},
    {"antena stars", "Antena Stars"},
    {"b1 tv", "B1 TV"},
    {"tvr 1", "TVR 1"},
    {"tvr 2", "TVR 2"},
    {"tvr 3", "TVR 3"},
    {"utv", "UTV"},
    {"taraf tv", "Taraf TV"},
    {"diva", "Diva"},
    {"natgeo", "NatGeo"},
    {"pro arena", "Pro Arena"},
    {"prima sport 5", "Prima Sport 5"},
    {"realitatea plus", "Realitatea Plus"},
    {"party mix", "Party MIX"},
    {"hbo", "HBO"},
    {"hbo 2", "HBO 2"},
    {"hbo 3", "HBO 3"},
    {"cinemax", "Cinemax"},
    {"warner tv", "Warner TV"},
    {"amc", "AMC"},
    {"comedy central", "Comedy Central"},
    {"tlc", "TLC"},
    {"viasat history", "Viasat History"},
    {"eurosport 1", "Eurosport 1"},
    {"eurosport 2", "Eurosport 2"},
    {"acasa gold", "Acasa Gold"},
    {"antena 3 cnn", "Antena 3 CNN"},
    {"tvr cultural", "TVR Cultural"},
    {"pro cinema", "Pro Cinema"},
    {"digi life", "Digi Life"},
    {"digi world", "Digi World"},
    {"natgeo wild", "NatGeo Wild"},
    {"davinci learning", "DaVinci Learning"},
}};

// Stations with a second id.
constexpr std::array<std::string_view, 2> kAlternativeStations{"prima tv", "acasa"};
constexpr std::array<std::string_view, 3> kDedicated4kStations{"digi 4k", "prima 4k",
                                                               "look sport 2"};
// Stations whose ids channel names lead to; "e! entertainment" holds two ids, "filmbox" five.
constexpr std::array<std::string_view, 4> kDerivedStations{"travel channel", "travel mix",
                                                           "e! entertainment", "filmbox"};

struct StationArchive {
  std::string_view station;
  std::int64_t archiveStreamId;
  // An upper limit: fromIds accepts fewer ids than this but refuses an entry with more.
  std::size_t ids;  // how many ids the station has in the EPG archive mapping
};

constexpr std::array<StationArchive, 11> kArchiveStations{{
    {"antena 1", 1, 1},
    {"pro tv", 3, 1},
    {"antena 3 cnn", 7, 2},
    {"antena stars", 10, 1},
    {"happy channel", 11, 1},
    {"tvr 1", 12, 1},
    {"kanal d 2", 14, 1},
    {"acasa", 15, 2},
    {"prima tv", 59236, 2},
    {"kanal d", 68096, 1},
    {"acasa gold", 68802, 1},
}};

// The comparison is exact, so a settings key in another case or with a stray space counts as
// unknown.
template <class Table, class Key>
bool knows(const Table& table, const Key& key) {
  return std::any_of(table.begin(), table.end(), [&](const auto& row) {
    if constexpr (std::is_same_v<std::decay_t<decltype(row)>, std::string_view>) {
      return row == key;
    } else {
      return row.station == key;
    }
  });
}

void dropped(std::string_view group, const std::string& key, const char* why) {
  // Logs the settings path of the row and the reason, but not the ids. The size is passed along
  // because a string_view need not end in a null character.
  qCWarning(lcLiveRules).noquote()
      << "live_epg_ids." + QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())) +
             "." + QString::fromStdString(key)
      << "ignored:" << why;
}

// The single id of an entry, or none (logged).
const std::string* singleId(std::string_view group, const auto& entry) {
  // The pointer leads into the entry, so callers copy the id while the settings still exist. An
  // empty list is dropped with the same message as one that is too long.
  if (entry.second.size() == 1) return &entry.second.front();
  dropped(group, entry.first, "one id expected");
  return nullptr;
}

}  // namespace

std::size_t LiveChannelTables::pilotNameCount() { return kPilotNames.size(); }
// One less than the table, for "antena 3": 54 rows give 53 names. This matches the set in
// isPilotName as long as no name occurs twice.
std::size_t LiveChannelTables::pilotNameSetCount() { return kPilotNames.size() - 1; }
std::size_t LiveChannelTables::displayNameCount() { return kDisplayNames.size(); }

bool LiveChannelTables::isPilotName(std::string_view baseName) {
  // Asked for every channel of every list: a set, not a walk over the table.
  static const std::unordered_set<std::string_view> kSet = [] {
    // The views point at string literals, which live as long as the program, so the set needs no
    // copies.
    std::unordered_set<std::string_view> names;
    for (const auto& p : kPilotNames) {
      if (p.name != kNotInPilotNameSet) names.insert(p.name);
    }
    return names;
  }();
  // The answer comes from the fixed names alone and does not depend on a configured id. "antena 3"
  // gives false here although pilotIdFor can return an id for it.
  return kSet.contains(baseName);
}

LiveChannelTables LiveChannelTables::fromIds(const data::LiveEpgIds& ids) {
  LiveChannelTables t;
  for (const auto& entry : ids.aliases) {
    const std::string* canonical = singleId("aliases", entry);
    // The first row for an id wins. Skipping a repeat before both inserts keeps the ordered list
    // and the map in step.
    if (!canonical || t.m_aliasMap.contains(entry.first)) continue;
    t.m_aliases.emplace_back(entry.first, *canonical);
    t.m_aliasMap.emplace(entry.first, *canonical);
  }
  // Station to id, needed only while building: the name loop and the display name loop both draw
  // on it.
  std::unordered_map<std::string, std::string> stationIds;
  for (const auto& entry : ids.pilot) {
    const bool isStation =
        std::any_of(kPilotNames.begin(), kPilotNames.end(),
                    [&](const PilotName& p) { return p.station == entry.first; });
    if (!isStation) {
      dropped("pilot", entry.first, "not a pilot station");
    } else if (const std::string* id = singleId("pilot", entry)) {
      stationIds.emplace(entry.first, *id);
    }
  }
  // Spreads each station's id over its names: one id for "natgeo" is stored under "natgeo" and
  // "national geographic". A station without an id is passed over, so its names lead nowhere.
  for (const auto& p : kPilotNames) {
    const auto it = stationIds.find(std::string(p.station));
    if (it == stationIds.end()) continue;
    t.m_pilotIdByName.emplace(std::string(p.name), it->second);
    t.m_pilotEpgIds.insert(it->second);
  }
  for (const auto& entry : ids.alternatives) {
    if (!knows(kAlternativeStations, entry.first)) {
      dropped("alternatives", entry.first, "not a station with a second id");
    } else if (const std::string* id = singleId("alternatives", entry)) {
      // A second id counts as a pilot id but goes into no other table: pilotIdFor still returns
      // the first one.
      t.m_pilotEpgIds.insert(*id);
    }
  }
  for (const auto& row : kDisplayNames) {
    const auto it = stationIds.find(std::string(row.station));
    // If two stations were given the same id, the earlier row keeps it: "hbo" and "hbo 2" sharing
    // one would both show "HBO".
    if (it != stationIds.end()) t.m_displayNameById.emplace(it->second, std::string(row.text));
  }
  for (const auto& entry : ids.dedicated4k) {
    if (!knows(kDedicated4kStations, entry.first)) {
      dropped("dedicated_4k", entry.first, "not a dedicated 4K station");
    } else if (const std::string* id = singleId("dedicated_4k", entry)) {
      t.m_dedicated4kIds.insert(*id);
      // Stored here as well, so derivedIds answers for these stations too. Their names do not
      // overlap with kDerivedStations, so the next loop cannot replace the entry.
      t.m_derivedByStation[entry.first] = {*id};
    }
  }
  for (const auto& entry : ids.derived) {
    if (!knows(kDerivedStations, entry.first)) {
      dropped("derived", entry.first, "not a station named by channel names");
    } else {
      // The whole list is taken over in its order and without a limit on its length, unlike the
      // groups that expect one id.
      t.m_derivedByStation[entry.first] = entry.second;
    }
  }
  for (const auto& entry : ids.archive) {
    const auto row =
        std::find_if(kArchiveStations.begin(), kArchiveStations.end(),
                     [&](const StationArchive& a) { return a.station == entry.first; });
    if (row == kArchiveStations.end()) {
      dropped("archive", entry.first, "not a station with an archive");
    } else if (entry.second.size() > row->ids) {
      // The entry is refused whole rather than cut down: two ids for "tvr 1", which may have one,
      // leave it with no archive id at all.
      dropped("archive", entry.first, "more ids than the station has");
    } else {
      // All ids of a station lead to the same stream, so both ids of "prima tv" give 59236. An id
      // already claimed by another station stays with that one.
      for (const auto& id : entry.second) t.m_archiveByEpg.emplace(id, row->archiveStreamId);
    }
  }
  return t;
}

const LiveChannelTables& LiveChannelTables::current() {
  // A function static is built once, so settings changed after the first call do not reach these
  // tables.
  static const LiveChannelTables tables = fromIds(data::OperatorSettings::current().liveEpgIds);
  return tables;
}

const std::string* LiveChannelTables::aliasFor(const std::string& id) const {
  const auto it = m_aliasMap.find(id);
  // One step only: if the canonical id is itself an alias, it is not followed further. The pointer
  // leads into the map and lives no longer than the tables.
  return it == m_aliasMap.end() ? nullptr : &it->second;
}

const std::string* LiveChannelTables::pilotIdFor(const std::string& baseName) const {
  const auto it = m_pilotIdByName.find(baseName);
  return it == m_pilotIdByName.end() ? nullptr : &it->second;
}

const std::string* LiveChannelTables::displayNameFor(const std::string& epgId) const {
  const auto it = m_displayNameById.find(epgId);
  return it == m_displayNameById.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> LiveChannelTables::archiveStreamIdForEpg(const std::string& id) const {
  const auto it = m_archiveByEpg.find(id);
  if (it == m_archiveByEpg.end()) return std::nullopt;
  return it->second;
}

const std::vector<std::string>& LiveChannelTables::derivedIds(std::string_view station) const {
  // The result is a reference, so the empty list for an unknown station must outlive the call.
  static const std::vector<std::string> kNone;
  const auto it = m_derivedByStation.find(std::string(station));
  return it == m_derivedByStation.end() ? kNone : it->second;
}

}  // namespace tarvio::catalogue
