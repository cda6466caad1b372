/*
 * Checks the rules that decide how a table row travels between devices: whether its table belongs
 * to an account, which column gives its time, which fields stay on the device and how it is
 * written as JSON. These are static functions over rows held as ordered lists of name and value,
 * so the tests need no database or panel. Order matters in the comparisons, as two rows with the
 * same fields in another order are not equal.
 */
#include "settings/user_sync_sections.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/json/writer.h"

namespace {

using tarvio::settings::UserSyncSections;
using Row = UserSyncSections::Row;
using Value = tarvio::support::sqlite::Value;

TEST(UserSyncSections, ScopesAndTimeStamps) {
  for (const char* global : {"app_preferences", "user_agent_settings", "epg_settings"}) {
    EXPECT_TRUE(UserSyncSections::isGlobalTable(global)) << global;
  }
  for (const char* perAccount : {"favorites", "parental_settings", "tv_experience_settings",
                                 "continue_watching", "radio_favorites"}) {
    EXPECT_FALSE(UserSyncSections::isGlobalTable(perAccount)) << perAccount;
  }

  // The three times differ, so the result tells which column was read.
  const Row row{{"updated_at", std::int64_t{11}},
                {"created_at", std::int64_t{22}},
                {"watched_at", std::int64_t{33}}};
  struct Case {
    const char* section;
    std::int64_t expected;
  };
  // The section picks the column: 11 comes from updated_at, 22 from created_at and 33 from
  // watched_at. The last three sections give 0 although the row has all the columns, because no
  // time is taken from their rows.
  for (const auto& c :
       {Case{"continue_watching", 11}, Case{"app_preferences", 11}, Case{"favorites", 22},
        Case{"recent_content", 33}, Case{"recent_channels", 33}, Case{"tv_experience_settings", 0},
        Case{"parental_settings", 0}, Case{"epg_settings", 0}}) {
    EXPECT_EQ(UserSyncSections::rowTimestamp(c.section, row), c.expected) << c.section;
  }
  // Absent, null or not an integer: 0.
  EXPECT_EQ(UserSyncSections::rowTimestamp("favorites", {}), 0);
  EXPECT_EQ(UserSyncSections::rowTimestamp("favorites", {{"created_at", std::monostate{}}}), 0);
  // A text is not converted, so "5" counts as no time.
  EXPECT_EQ(UserSyncSections::rowTimestamp("favorites", {{"created_at", std::string("5")}}), 0);
}

TEST(UserSyncSections, NavigationFieldsStayOnTheDevice) {
  const Row plain{{"id", std::int64_t{1}}, {"ui_language", std::string("ro")}};
  EXPECT_EQ(UserSyncSections::stripNavFields(plain), plain);

  // Adds each navigation field to the plain row; stripping must give back exactly the fields and
  // order it began with.
  Row withNavigation = plain;
  for (auto field : UserSyncSections::kNavigationFields) {
    withNavigation.emplace_back(std::string(field), std::int64_t{7});
  }
  EXPECT_EQ(UserSyncSections::stripNavFields(withNavigation), plain);

  const Row remote{{"ui_language", std::string("en")},
                   {"last_shell_path", std::string("/movies")},
                   {"last_live_stream_id", std::int64_t{9}}};
  // A null local value is taken too; a field the local row lacks stays as received.
  const Row local{{"ui_language", std::string("ro")},
                  {"last_shell_path", std::monostate{}},
                  {"last_vod_grid_scroll", 2.5}};
  // The language stays "en" from the remote row, the path becomes the local null, and the stream
  // number 9 stays because the local row has none. The scroll value 2.5 exists only locally and is
  // added at the end.
  const Row merged = UserSyncSections::mergeNavFieldsFromLocal(remote, local);
  EXPECT_EQ(merged, (Row{{"ui_language", std::string("en")},
                         {"last_shell_path", std::monostate{}},
                         {"last_live_stream_id", std::int64_t{9}},
                         {"last_vod_grid_scroll", 2.5}}));

  // The local guide file too; other sections are taken as received.
  const Row epgRemote{{"xmltv_url", std::string("http://r")},
                      {"xmltv_local_path", std::string("/their/file.xml")}};
  const Row epgLocal{{"xmltv_url", std::string("http://l")},
                     {"xmltv_local_path", std::string("/my/file.xml")}};
  EXPECT_EQ(UserSyncSections::keepDeviceFields("epg_settings", epgRemote, epgLocal),
            (Row{{"xmltv_url", std::string("http://r")},
                 {"xmltv_local_path", std::string("/my/file.xml")}}));
  // The rule goes by section and not by field name: the same rows under favorites keep the
  // received path.
  EXPECT_EQ(UserSyncSections::keepDeviceFields("favorites", epgRemote, epgLocal), epgRemote);
}

TEST(UserSyncSections, RowsAreWrittenAsStored) {
  tarvio::support::json::Writer w;
  // The fields keep their order, a null value is written as null, and quotes inside a text are
  // escaped.
  UserSyncSections::writeJson(w, {{"id", std::int64_t{3}},
                                  {"title", std::string("A \"b\"")},
                                  {"pct", 0.5},
                                  {"icon", std::monostate{}}});
  EXPECT_EQ(w.take(), R"({"id":3,"title":"A \"b\"","pct":0.5,"icon":null})");
}

}  // namespace
