/*
 * Tests the guide settings at three levels: turning a database row into a value, copying that
 * value with changes, and storing it as a single row. The rules for absent data are the main
 * point, since a missing column, a null and a missing row all have to give usable settings. The
 * DAO test uses a real file in a temporary folder and a fixed clock, so the stored time can be
 * compared exactly.
 */
#include "data/local/epg_settings_dao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

using namespace tarvio;
using data::EpgSettings;
using support::blockingWait;
using support::sqlite::Row;
using support::sqlite::Value;

// The switch is on for a missing or null value, but a stored number has to be 1, so 2 reads as off
// just like 0.
TEST(EpgSettings, ReadsRowsAsStored) {
  struct Case {
    const char* name;
    Row row;
    EpgSettings expected;
  };
  const Case cases[] = {
      {"switch 2 is off",
       Row({"xmltv_url", "internet_epg_enabled"},
           {Value(std::string("http://g/x.xml")), Value(std::int64_t{2})}),
       EpgSettings{.xmltvUrl = "http://g/x.xml", .internetEpgEnabled = false}},
      {"missing switch is on", Row({"xmltv_local_path"}, {Value(std::string("/tmp/g.xml"))}),
       EpgSettings{.xmltvLocalPath = "/tmp/g.xml", .internetEpgEnabled = true}},
      {"null switch is on, time kept",
       Row({"internet_epg_enabled", "last_xmltv_refresh_at"}, {Value(), Value(std::int64_t{42})}),
       EpgSettings{.internetEpgEnabled = true, .lastXmltvRefreshAt = 42}},
      {"switch 0 is off, empty text kept",
       Row({"xmltv_url", "internet_epg_enabled"}, {Value(std::string()), Value(std::int64_t{0})}),
       EpgSettings{.xmltvUrl = "", .internetEpgEnabled = false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EpgSettings::fromRow(c.row), c.expected);
  }
}

TEST(EpgSettings, CopyWithNeverClearsAField) {
  const EpgSettings s{.xmltvUrl = "http://g", .lastXmltvRefreshAt = 5};
  // An empty optional means "leave as it is", so the address survives here and copyWith offers no
  // way to remove it.
  const auto copy = s.copyWith(std::nullopt, "/tmp/g.xml", false);
  EXPECT_EQ(copy, (EpgSettings{.xmltvUrl = "http://g",
                               .xmltvLocalPath = "/tmp/g.xml",
                               .internetEpgEnabled = false,
                               .lastXmltvRefreshAt = 5}));
}

TEST(EpgSettingsDao, StoresTheSingleRow) {
  QTemporaryDir dir;
  data::DatabaseHelper helper(dir.path());
  support::ManualClock clock(1'700'000'000'000);
  data::EpgSettingsDao dao(helper, clock);

  // A fresh file holds the seed row: internet guide on, no source.
  EXPECT_EQ(blockingWait(dao.getSettings()), EpgSettings{});

  const EpgSettings saved{.xmltvUrl = "https://guide.test/epg.xml.gz",
                          .internetEpgEnabled = false,
                          .lastXmltvRefreshAt = 1'699'999'999'000};
  blockingWait(dao.saveSettings(saved));
  EXPECT_EQ(blockingWait(dao.getSettings()), saved);
  auto db = blockingWait(helper.database());
  // The time of saving comes from the clock and is not part of EpgSettings, so it has to be read
  // with SQL.
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT updated_at FROM epg_settings")),
            1'700'000'000'000);
  // The save took the place of the seed row and did not add a second one.
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM epg_settings")), 1);

  // Without a row the read gives the defaults and does not fail.
  db->exec("DELETE FROM epg_settings");
  EXPECT_EQ(blockingWait(dao.getSettings()), EpgSettings{});
}
