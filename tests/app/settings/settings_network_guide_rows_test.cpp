/*
 * Drives the view models behind the network and programme-guide rows without a window. A change
 * goes in through a view model; the test waits until it has been saved and then checks the other
 * end, either the database row or the User-Agent header recorded by the loopback panel. Destroying
 * a view model and asking for it again over the same container plays the part of a page opened
 * later. Saving is asynchronous, so database and header checks come after a wait.
 */
#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/service_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "guide/guide_panel.h"
#include "guide/xmltv_fixture.h"
#include "panel/user_agent_service.h"
#include "settings/settings_guide_source_view_model.h"
#include "settings/settings_network_view_model.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"
#include "ui/controls/snack_messages.h"
#include "ui/strings/app_strings.h"

// The network and programme-guide rows of the settings page over a temporary database and the
// loopback panel, which records the User-Agent of each player API request.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::SettingsGuideSourceViewModel;
using settings::SettingsNetworkViewModel;
using support::blockingWait;

// Builds the container in SetUp and the view models on first use. The database, the panel and the
// clock stay the same for the whole test, so a new view model finds what an earlier one stored.
class SettingsNetworkGuideRowsTest : public ::testing::Test, public FrameFixture {
 protected:
  void SetUp() override {
    // The 7 channels are what the address test later reports as "OK: 7 canale XMLTV".
    guide.serveDocument("/epg/ok.xml", test_panel::makeXmltvGuide({.channels = 7}));
    // The presenter is shared by the whole process and captures this fixture, so TearDown must
    // clear it before the fixture is gone.
    ui::SnackMessages::setPresenter(
        [this](const QString& text, std::chrono::milliseconds) { snacks.push_back(text); });
    container = std::make_unique<support::state::ProviderContainer>(
        overrides({frame::clockProvider.overrideWithValue(&clock)}));
  }
  void TearDown() override {
    ui::SnackMessages::setPresenter({});
    // Both view models hold the container, so they go before it is ended.
    network.reset();
    guideRows.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // Created on first use and then reused. After network.reset() the next call builds a fresh view
  // model over the same container.
  SettingsNetworkViewModel& networkRows() {
    if (!network) network = std::make_unique<SettingsNetworkViewModel>(*container);
    return *network;
  }
  SettingsGuideSourceViewModel& guideSource() {
    if (!guideRows) guideRows = std::make_unique<SettingsGuideSourceViewModel>(*container);
    return *guideRows;
  }
  bool settled() {
    return waitFor([&] {
      // Before the load no save is running either, so isSaving alone would end the wait too early.
      const auto ua = container->read(frame::userAgentSettingsProvider);
      return ua.isLoaded && !ua.isSaving;
    });
  }
  // The User-Agent the panel saw on a player API request sent now.
  std::string headerSent() {
    // Older requests are dropped first, so the last one recorded belongs to the call below. Its
    // result does not matter; it only makes the panel see a header.
    panel.clearRequests();
    auto api = container->read(frame::xtreamApiProvider);
    blockingWait(
        api->getLiveCategories({panel.baseUrl(), panel::test::kUser, panel::test::kPassword}));
    const auto seen = panel.requests();
    return seen.empty() ? std::string("<none>") : seen.back().header("User-Agent");
  }
  std::string stored(const std::string& sql) {
    auto db = blockingWait(database->database());
    const auto value = db->queryValue(sql);
    if (!value) return "<none>";
    if (std::holds_alternative<std::monostate>(*value)) return "<null>";
    if (const auto* text = std::get_if<std::string>(&*value)) return "'" + *text + "'";
    if (const auto* number = std::get_if<std::int64_t>(&*value)) return std::to_string(*number);
    return "<other>";
  }

  test_panel::GuidePanel guide{panel};
  // The container receives a pointer to this clock, so the clock is declared before it and
  // outlives it.
  support::ManualClock clock{1'700'000'000'000};
  std::vector<QString> snacks;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<SettingsNetworkViewModel> network;
  std::unique_ptr<SettingsGuideSourceViewModel> guideRows;
};

TEST_F(SettingsNetworkGuideRowsTest, TheModeRowsNameTheHeaderEachSends) {
  auto& rows = networkRows();
  ASSERT_TRUE(settled());
  const QString automatic =
      QString::fromStdString(panel::UserAgentService::tarvioPlayerUserAgent());
  EXPECT_TRUE(automatic.startsWith("TARVIOPlayer/")) << automatic.toStdString();
  EXPECT_EQ(SettingsNetworkViewModel::autoLine(),
            QStringLiteral("Auto: ") + automatic + QStringLiteral(" (API + playback)"));
  struct Row {
    const char* mode;
    const char* title;
    QString subtitle;
  };
  // The order counts: it is compared by index with modes(), and the subtitle is the header text,
  // except for custom, whose row shows a description.
  const Row expected[] = {
      {"auto", "Auto", automatic},
      {"tivimate", "TiviMate", "TiviMate/5.1.0 (Android TV)"},
      {"exoPlayer", "ExoPlayer", "ExoPlayer"},
      {"vlc", "VLC", "VLC/3.0.20 LibVLC/3.0.20"},
      {"custom", "Custom", "String definit de utilizator"},
  };
  ASSERT_EQ(rows.modes().size(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].mode);
    EXPECT_EQ(rows.modes()[i], QString::fromLatin1(expected[i].mode));
    EXPECT_EQ(rows.modeTitle(rows.modes()[i]), QString::fromLatin1(expected[i].title));
    EXPECT_EQ(rows.modeSubtitle(rows.modes()[i]), expected[i].subtitle);
  }
  EXPECT_EQ(rows.mode(), "auto");

  // Each mode row stores its mode, and the panel sees the header the row names.
  for (const char* mode : {"vlc", "tivimate", "auto"}) {
    SCOPED_TRACE(mode);
    rows.choose(QString::fromLatin1(mode));
    ASSERT_TRUE(waitFor([&] { return rows.mode() == QLatin1String(mode); }));
    // The mode can change in the model before the save has ended, so the table is read only after
    // this second wait.
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored("SELECT mode FROM user_agent_settings WHERE id = 1"),
              std::string("'") + mode + "'");
    EXPECT_EQ(QString::fromStdString(headerSent()), rows.modeSubtitle(QString::fromLatin1(mode)));
  }
}

// Custom with nothing saved sends the automatic header; a value of blanks is stored empty and
// sends it too; a saved value is trimmed, survives a switch to VLC and fills the field of a
// page opened later, but never over typed text.
TEST_F(SettingsNetworkGuideRowsTest, TheCustomValueIsTrimmedKeptAcrossModesAndPrefilled) {
  const std::string automatic = panel::UserAgentService::tarvioPlayerUserAgent();
  auto& rows = networkRows();
  ASSERT_TRUE(settled());
  rows.choose("custom");
  ASSERT_TRUE(waitFor([&] { return rows.custom(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(rows.customField()->text(), "");
  // Custom mode without a value must not send an empty header.
  EXPECT_EQ(headerSent(), automatic);

  rows.customField()->setText("   ");
  rows.saveCustom();
  ASSERT_TRUE(settled());
  EXPECT_EQ(stored("SELECT custom_value FROM user_agent_settings WHERE id = 1"), "''");
  EXPECT_EQ(headerSent(), automatic);

  rows.customField()->setText("  Kodi/20 Test  ");
  rows.saveCustom();
  // The wait polls the table itself, so it ends only when the trimmed text has really been stored.
  ASSERT_TRUE(waitFor([&] {
    return stored("SELECT custom_value FROM user_agent_settings WHERE id = 1") == "'Kodi/20 Test'";
  }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(headerSent(), "Kodi/20 Test");

  rows.choose("vlc");
  ASSERT_TRUE(waitFor([&] { return rows.mode() == "vlc"; }));
  ASSERT_TRUE(settled());
  // The custom text stays in its own column while another mode is active, which is what lets the
  // switch back below send it again.
  EXPECT_EQ(stored("SELECT custom_value FROM user_agent_settings WHERE id = 1"), "'Kodi/20 Test'");
  rows.choose("custom");
  ASSERT_TRUE(waitFor([&] { return rows.custom(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(headerSent(), "Kodi/20 Test");

  // The new view model loads its field from the stored settings, as the old one and its text are
  // gone.
  network.reset();
  auto& later = networkRows();
  EXPECT_EQ(later.customField()->text(), "Kodi/20 Test") << "prefilled from the stored value";
  later.customField()->setText("typed");
  // Another choice passes through the settings while the field holds unsaved text, which must
  // survive it.
  later.choose("custom");
  ASSERT_TRUE(settled());
  EXPECT_EQ(later.customField()->text(), "typed") << "typed text is never overwritten";
}

// The source's save stores both fields trimmed (empty ones as empty texts) with the pinned
// time and says so; a failed test keeps the last status and adds the error; a good one clears
// the error; the fall-back switch stores its flag.
TEST_F(SettingsNetworkGuideRowsTest, TheGuideSourceSavesTestsAndSwitches) {
  auto& rows = guideSource();
  const ui::AppStrings ro;
  rows.address()->setText("  ");
  rows.save();
  // The message is the sign that the save has ended, so the table is read after it.
  ASSERT_TRUE(waitFor([&] { return !snacks.empty(); }));
  EXPECT_EQ(snacks, std::vector<QString>{ro.epgSettingsSaved()});
  EXPECT_EQ(stored("SELECT xmltv_url FROM epg_settings WHERE id = 1"), "''");
  EXPECT_EQ(stored("SELECT xmltv_local_path FROM epg_settings WHERE id = 1"), "''");
  // The time is written even though both fields are empty, and it is exactly the value the manual
  // clock started with.
  EXPECT_EQ(stored("SELECT last_xmltv_refresh_at FROM epg_settings WHERE id = 1"), "1700000000000");

  const std::string good = panel.baseUrl() + "/epg/ok.xml";
  rows.address()->setText(QString::fromStdString("  " + good + " "));
  rows.localPath()->setText(" /tmp/epg.xml.gz ");
  // Moving the clock by 5000 ms makes the second save distinguishable: 1700000000000 becomes
  // 1700000005000.
  clock.advance(5000);
  rows.save();
  ASSERT_TRUE(waitFor([&] { return snacks.size() == 2; }));
  EXPECT_EQ(stored("SELECT xmltv_url FROM epg_settings WHERE id = 1"), "'" + good + "'");
  EXPECT_EQ(stored("SELECT xmltv_local_path FROM epg_settings WHERE id = 1"), "'/tmp/epg.xml.gz'");
  EXPECT_EQ(stored("SELECT last_xmltv_refresh_at FROM epg_settings WHERE id = 1"), "1700000005000");

  rows.testAddress();
  // testing() may still be false just after the call, so the wait also asks for a result text.
  ASSERT_TRUE(waitFor([&] { return !rows.testing() && !rows.status().isEmpty(); }));
  EXPECT_EQ(rows.status(), "OK: 7 canale XMLTV");
  EXPECT_EQ(rows.error(), "");
  // Nothing is served under this path, so the test of the address must fail.
  rows.address()->setText(QString::fromStdString(panel.baseUrl() + "/epg/missing.xml"));
  rows.testAddress();
  ASSERT_TRUE(waitFor([&] { return !rows.testing() && !rows.error().isEmpty(); }));
  EXPECT_TRUE(rows.error().startsWith("Test URL eșuat: ")) << rows.error().toStdString();
  // The status still comes from the earlier good test; a failure sets only the error.
  EXPECT_EQ(rows.status(), "OK: 7 canale XMLTV");
  rows.address()->setText(QString::fromStdString(good));
  rows.testAddress();
  // The error from the failed test is still set at this point, so its disappearance shows that the
  // new test has succeeded.
  ASSERT_TRUE(waitFor([&] { return !rows.testing() && rows.error().isEmpty(); }));
  EXPECT_EQ(snacks.size(), 2u) << "tests say nothing of their own";

  EXPECT_TRUE(rows.internetFallback());
  rows.setInternetFallback(false);
  ASSERT_TRUE(waitFor([&] { return !rows.internetFallback(); }));
  EXPECT_EQ(stored("SELECT internet_epg_enabled FROM epg_settings WHERE id = 1"), "0");
  // Storing the flag must leave the saved address as it was, and the unchanged message count below
  // shows that the switch reports nothing.
  EXPECT_EQ(stored("SELECT xmltv_url FROM epg_settings WHERE id = 1"), "'" + good + "'");
  EXPECT_EQ(snacks.size(), 2u);

  // A page opened later finds the stored source in its fields; typed text stays.
  guideRows.reset();
  auto& later = guideSource();
  EXPECT_EQ(later.address()->text(), QString::fromStdString(good));
  EXPECT_EQ(later.localPath()->text(), "/tmp/epg.xml.gz");
  // One field is emptied and the other gets unsaved text, so the settings change below shows both
  // cases at once: the empty field takes the stored path again, and the typed one keeps its text.
  later.localPath()->setText("");
  later.address()->setText("typed");
  later.setInternetFallback(true);
  ASSERT_TRUE(waitFor([&] { return later.internetFallback(); }));
  EXPECT_EQ(later.address()->text(), "typed");
  EXPECT_EQ(later.localPath()->text(), "/tmp/epg.xml.gz") << "an empty field is filled again";
}

}  // namespace
