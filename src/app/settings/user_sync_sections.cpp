/*
 * Answers by section name how a table's rows are read, merged, dated and written out. It keeps no
 * state and touches no database: rows are lists of name and value cells, and the functions that
 * change one return a copy. Names are compared as exact text, and an unknown section gets the
 * plain answer: not global, not numbered, no time stamp, remote row unchanged.
 */
#include "settings/user_sync_sections.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

namespace tarvio::settings {

namespace {

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 1> kEpgDeviceFields{"xmltv_local_path"};

// Starts from the remote row and lets the accepted local cells replace or join it. With x and y as
// device fields, remote {a:1, x:2} and local {x:9, y:3, b:5} give {a:1, x:9, y:3}. A device field
// that only the remote row has keeps the remote value.
UserSyncSections::Row mergeFromLocal(const UserSyncSections::Row& remote,
                                     const UserSyncSections::Row& local, auto isDeviceField) {
  auto merged = remote;
  for (const auto& [key, value] : local) {
    if (!isDeviceField(key)) continue;
    const auto found = std::find_if(merged.begin(), merged.end(),
                                    [&key = key](const auto& cell) { return cell.first == key; });
    if (found != merged.end()) {
      found->second = value;
    } else {
      merged.emplace_back(key, value);
    }
  }
  return merged;
}

}  // namespace

bool UserSyncSections::isGlobalTable(std::string_view table) {
  return table == "app_preferences" || table == "user_agent_settings" || table == "epg_settings";
}

bool UserSyncSections::numbersItsRows(std::string_view table) {
  return table == "continue_watching" || table == "favorites" || table == "recent_content" ||
         table == "recent_channels" || table == "parental_settings";
}

UserSyncSections::Row UserSyncSections::stripNavFields(const Row& row) {
  Row stripped;
  stripped.reserve(row.size());
  for (const auto& cell : row) {
    if (!contains(kNavigationFields, cell.first)) stripped.push_back(cell);
  }
  return stripped;
}

UserSyncSections::Row UserSyncSections::mergeNavFieldsFromLocal(const Row& remote,
                                                                const Row& local) {
  return mergeFromLocal(remote, local,
                        [](std::string_view key) { return contains(kNavigationFields, key); });
}

// Sections without device fields take the remote row as it came.
UserSyncSections::Row UserSyncSections::keepDeviceFields(std::string_view section,
                                                         const Row& remote, const Row& local) {
  if (section == "app_preferences") return mergeNavFieldsFromLocal(remote, local);
  if (section == "epg_settings") {
    return mergeFromLocal(remote, local,
                          [](std::string_view key) { return contains(kEpgDeviceFields, key); });
  }
  return remote;
}

// Zero stands for "no usable time": pushSectionsJson takes the largest result over a section's
// rows and falls back to the dirty mark when that is below 1. A section that gains a time column
// must be added here, or its pushes carry the mark's time instead.
std::int64_t UserSyncSections::rowTimestamp(std::string_view section, const Row& row) {
  std::string_view column;
  if (section == "continue_watching" || section == "app_preferences") {
    column = "updated_at";
  } else if (section == "favorites") {
    column = "created_at";
  } else if (section == "recent_content" || section == "recent_channels") {
    column = "watched_at";
  } else {
    return 0;
  }
  for (const auto& [key, value] : row) {
    if (key != column) continue;
    const auto* integer = std::get_if<std::int64_t>(&value);
    return integer ? *integer : 0;
  }
  return 0;
}

void UserSyncSections::writeJson(support::json::Writer& w, const Row& row) {
  w.beginObject();
  for (const auto& [key, value] : row) {
    w.key(key);
    std::visit(
        [&w](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // The branch is chosen at compile time for each type a cell can hold, so a type added to
          // the cell later is written as null until it is named here.
          if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double> ||
                        std::is_same_v<V, std::string>) {
            w.value(v);
          } else {
            w.null();
          }
        },
        value);
  }
  w.endObject();
}

}  // namespace tarvio::settings
