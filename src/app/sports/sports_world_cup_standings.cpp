/*
 * Turns standing rows into one display list in which each group's header is followed by its rows.
 * A map ordered by group name collects the rows, so the final walk meets the groups in display
 * order. hasGroups uses the same trimming, so a blank name counts as no group in both.
 */
#include "sports/sports_world_cup_standings.h"

#include <algorithm>
#include <map>

#include <QString>

namespace tarvio::sports {

namespace {

std::string groupOf(const SportsStandingRow& row) {
  if (!row.group) return {};
  return QString::fromStdString(*row.group).trimmed().toStdString();
}

}  // namespace

std::vector<SportsWorldCupFlatRow> SportsWorldCupStandings::flatten(
    const std::vector<SportsStandingRow>& rows) {
  // Named groups by their names' UTF-16 code units; the rows without a group after them all.
  const auto before = [](const std::string& a, const std::string& b) {
    const bool generalA = a == kGeneralGroup;
    const bool generalB = b == kGeneralGroup;
    if (generalA != generalB) return generalB;
    // UTF-16 order can differ from the byte order of the UTF-8 strings for characters above
    // U+FFFF.
    return QString::fromStdString(a) < QString::fromStdString(b);
  };
  std::map<std::string, std::vector<SportsStandingRow>, decltype(before)> groups(before);
  for (const auto& row : rows) {
    std::string group = groupOf(row);
    if (group.empty()) group = kGeneralGroup;
    groups[group].push_back(row);
  }
  std::vector<SportsWorldCupFlatRow> out;
  int index = 0;
  for (auto& [label, members] : groups) {
    out.push_back({.isHeader = true, .groupLabel = label});
    // Stable, so rows of equal rank keep their input order.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.rank < b.rank; });
    for (auto& member : members) {
      // Headers take no number: groups of 2 and 3 rows are numbered 0 to 1 and 2 to 4.
      out.push_back({.row = std::move(member), .rowIndex = index++});
    }
  }
  return out;
}

bool SportsWorldCupStandings::hasGroups(const std::vector<SportsStandingRow>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [](const SportsStandingRow& row) { return !groupOf(row).empty(); });
}

}  // namespace tarvio::sports
