#include "data/local/app_settings_dao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/coro/blocking_wait.h"

using namespace tarvio;
using data::UserAgentMode;
using support::blockingWait;

namespace {

TEST(UserAgentMode, StoredNamesAreCaseSensitive) {
  struct Case {
    std::optional<std::string_view> text;
    UserAgentMode mode;
  };
  const Case cases[] = {{"vlc", UserAgentMode::vlc},
                        {"VLC", UserAgentMode::automatic},
                        {"TiviMate", UserAgentMode::automatic},
                        {"exoPlayer", UserAgentMode::exoPlayer},
                        {"", UserAgentMode::automatic},
                        {std::nullopt, UserAgentMode::automatic},
                        {"custom", UserAgentMode::custom},
                        {"auto", UserAgentMode::automatic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.value_or("<none>")));
    EXPECT_EQ(data::fromStored<UserAgentMode>(c.text), c.mode);
    if (c.mode != UserAgentMode::automatic) {
      EXPECT_EQ(data::toStored(c.mode), *c.text);
    }
  }
  EXPECT_EQ(data::toStored(UserAgentMode::automatic), "auto");
}

class AppSettingsDaoTest : public ::testing::Test {
 protected:
  std::shared_ptr<support::sqlite::Database> db() { return blockingWait(helper.database()); }

  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  support::ManualClock clock{7'000};
  data::AppSettingsDao dao{helper, clock};
};

TEST_F(AppSettingsDaoTest, TheTwoSavesKeepEachOthersField) {
  EXPECT_EQ(blockingWait(dao.getUserAgentSettings()), data::UserAgentSettings{});  // the seed row
  blockingWait(dao.saveAlphabeticalSort(true));
  blockingWait(dao.saveUserAgentSettings("  My/1.0 ", UserAgentMode::custom));
  EXPECT_EQ(blockingWait(dao.getUserAgentSettings()),
            (data::UserAgentSettings{UserAgentMode::custom, "  My/1.0 ", true}));
  blockingWait(dao.saveAlphabeticalSort(false));
  EXPECT_EQ(blockingWait(dao.getUserAgentSettings()),
            (data::UserAgentSettings{UserAgentMode::custom, "  My/1.0 ", false}));
  EXPECT_EQ(std::get<std::int64_t>(*db()->queryValue("SELECT updated_at FROM user_agent_settings")),
            7'000);
}

TEST_F(AppSettingsDaoTest, AnEmptyTableAndAnUnknownModeReadAsAuto) {
  db()->exec("DELETE FROM user_agent_settings");
  EXPECT_EQ(blockingWait(dao.getUserAgentSettings()), data::UserAgentSettings{});
  blockingWait(dao.saveAlphabeticalSort(true));
  const auto row =
      db()->query("SELECT mode, custom_value, alphabetical_sort FROM user_agent_settings");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(std::get<std::string>(row[0]["mode"]), "auto");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row[0]["custom_value"]));
  EXPECT_EQ(std::get<std::int64_t>(row[0]["alphabetical_sort"]), 1);

  db()->exec("UPDATE user_agent_settings SET mode = 'TiviMate'");
  EXPECT_EQ(blockingWait(dao.getUserAgentSettings()).mode, UserAgentMode::automatic);
}

}  // namespace
