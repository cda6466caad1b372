#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/config/operator_settings.h"

namespace tarvio::catalogue {

// The lookup tables of the live channel rules. The stations, which names share an id and the
// display names are fixed here; the XMLTV ids come from the operator settings (LiveEpgIds). A
// station without an id leaves its rule idle: its channels still form families by name. All
// keys are lower case and compared exactly.
class LiveChannelTables {
 public:
  LiveChannelTables() = default;
  // Unknown station names and alias rows of more than one id are dropped and logged by key.
  static LiveChannelTables fromIds(const data::LiveEpgIds& ids);
  // Built from OperatorSettings::current() on first use. UI thread only.
  static const LiveChannelTables& current();

  // Pilot names: the 54 names of the pilot stations, 53 of which form the pilot name set.
  static std::size_t pilotNameCount();
  static std::size_t pilotNameSetCount();
  static std::size_t displayNameCount();
  static bool isPilotName(std::string_view baseName);  // the pilot name set

  // The alias table's canonical id for an id, or none.
  const std::string* aliasFor(const std::string& id) const;
  const std::vector<std::pair<std::string, std::string>>& aliases() const { return m_aliases; }
  bool isPilotEpgId(const std::string& id) const { return m_pilotEpgIds.contains(id); }
  std::size_t pilotEpgIdCount() const { return m_pilotEpgIds.size(); }
  // The pilot name table's id for a base name, or none.
  const std::string* pilotIdFor(const std::string& baseName) const;
  const std::string* displayNameFor(const std::string& epgId) const;
  bool isDedicated4kId(const std::string& id) const { return m_dedicated4kIds.contains(id); }
  // The archive stream an EPG id leads to, or none.
  std::optional<std::int64_t> archiveStreamIdForEpg(const std::string& id) const;
  std::size_t archiveEpgKeyCount() const { return m_archiveByEpg.size(); }
  // The ids that a derived station ("travel mix", "filmbox", …) stands for, in order.
  const std::vector<std::string>& derivedIds(std::string_view station) const;

 private:
  std::vector<std::pair<std::string, std::string>> m_aliases;
  std::unordered_map<std::string, std::string> m_aliasMap;
  std::unordered_set<std::string> m_pilotEpgIds;
  std::unordered_map<std::string, std::string> m_pilotIdByName;
  std::unordered_map<std::string, std::string> m_displayNameById;
  std::unordered_set<std::string> m_dedicated4kIds;
  std::unordered_map<std::string, std::int64_t> m_archiveByEpg;
  std::unordered_map<std::string, std::vector<std::string>> m_derivedByStation;
};

}  // namespace tarvio::catalogue
