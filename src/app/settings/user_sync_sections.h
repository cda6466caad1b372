#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/synced_row_writer.h"
#include "support/json/writer.h"

namespace tarvio::settings {

// What each synced section is: its table's scope, the time stamp its rows carry, and the
// fields that stay on this device.
class UserSyncSections {
 public:
  using Row = SyncedRowWriter::Row;

  // The columns of "app_preferences" that remember where this device's viewer was; they never
  // travel.
  static constexpr std::array<std::string_view, 12> kNavigationFields{
      "last_radio_stream_id",       "last_live_category_id",    "last_live_stream_id",
      "last_vod_movie_category_id", "last_vod_movie_stream_id", "last_series_category_id",
      "last_series_stream_id",      "last_series_episode_id",   "last_shell_path",
      "last_vod_grid_scroll",       "last_series_grid_scroll",  "last_live_category_scroll"};

  // Read and replaced whole, not per account.
  static bool isGlobalTable(std::string_view table);
  // Their rows are numbered by the database; a received number is dropped so that a row can
  // never replace another account's.
  static bool numbersItsRows(std::string_view table);

  // A copy without the navigation fields.
  static Row stripNavFields(const Row& row);
  // A copy of the remote row in which each navigation field the local row has (null too) takes
  // the local value.
  static Row mergeNavFieldsFromLocal(const Row& remote, const Row& local);
  // The same for every field of the section that names something on this device only: the
  // navigation fields of "app_preferences", the local guide file of "epg_settings".
  static Row keepDeviceFields(std::string_view section, const Row& remote, const Row& local);

  // The integer value of the row's time stamp column (epoch ms); 0 for a section without one,
  // or a value that is absent, null or no integer.
  static std::int64_t rowTimestamp(std::string_view section, const Row& row);

  // The row as a JSON object, its columns in order (a blob, which no synced table holds, as
  // null).
  static void writeJson(support::json::Writer& w, const Row& row);
};

}  // namespace tarvio::settings
