/*
 * Checks the app-information page at two levels: the update panel's four rows computed straight
 * from hand-built states, and the page itself after real loads and checks against a local update
 * server. In the page tests show() puts the page on a window and keeps its view model, while the
 * test drives the update notifier directly. The page is opened before the update state is loaded,
 * so a load and then a check have to reach it while it is on show.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/panel_and_updates_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "data/app_version.h"
#include "frame/common/service_scope.h"
#include "settings/app_update_notifier.h"
#include "settings/app_update_providers.h"
#include "settings/diagnostics_view_model.h"
#include "settings/ota_manifest_diagnostics.h"
#include "support/quick/qml_test_util.h"

// The app-information page and its update panel: the panel's rows from update states, and the
// page on an offscreen window over the loopback panel and the loopback update server.
namespace {

using namespace tarvio;
using settings::AppUpdateState;
using settings::OtaManifestDiagnostics;
using settings::UpdateCheckResult;
using support::blockingWait;

// Keeps the rows' order and drops the labels, so a whole panel can be compared with one list.
QStringList values(const std::vector<settings::DiagnosticsRow>& rows) {
  QStringList out;
  for (const auto& row : rows) out << row.value;
  return out;
}

TEST(OtaManifestDiagnostics, RowsBeforeAndAfterChecks) {
  // Taken from the build and not written out, so the test holds for each new version number.
  const std::string running(data::kAppVersion);
  AppUpdateState fresh;
  AppUpdateState loaded;
  loaded.isLoaded = true;
  loaded.currentVersion = running;
  loaded.settings.channel = "beta";
  // The settings say "beta" but the result below says "stable", and the row is expected to show
  // "stable": the channel of a check's result goes before the one in the settings.
  AppUpdateState offered = loaded;
  offered.checkResult =
      UpdateCheckResult{.currentVersion = running,
                        .remoteVersion = "300.9.0+1",
                        .manifest = settings::test::readManifest(test_panel::UpdateServer::manifest(
                            "300.9.0+1", "https://127.0.0.1/setup.exe", std::string(64, 'a'))),
                        .updateChannel = "stable"};
  AppUpdateState upToDate = loaded;
  upToDate.checkResult = UpdateCheckResult{
      .currentVersion = running, .remoteVersion = running, .updateChannel = "beta"};
  // This result has neither a remote version nor a channel. The remote row then shows a dash and
  // the channel row falls back to "beta" from the settings, while the error's own text appears in
  // none of the rows.
  AppUpdateState failed = loaded;
  failed.checkResult =
      UpdateCheckResult{.currentVersion = running, .error = "Conectarea a eșuat. (NET-002)"};
  // An address in a value replaces the whole value with a dash, even when other words stand around
  // it, as in the remote version. The channel becomes a dash too and does not fall back to "beta".
  AppUpdateState leaky = loaded;
  leaky.checkResult = UpdateCheckResult{.currentVersion = running,
                                        .remoteVersion = "see https://127.0.0.1/latest.json",
                                        .updateChannel = "http://127.0.0.1/beta"};

  const QString v = QString::fromStdString(running);
  // The expected values stand in the order of the labels checked below: current version, remote
  // version, update available, channel.
  const struct {
    const char* name;
    AppUpdateState state;
    QStringList expected;
  } cases[] = {
      {"before the state loaded", fresh, {"—", "—", "No", "stable"}},
      {"loaded, no check", loaded, {v, "—", "No", "beta"}},
      {"an update offered", offered, {v, "300.9.0+1", "Yes (300.9.0+1)", "stable"}},
      {"up to date", upToDate, {v, v, "No", "beta"}},
      {"a failed check", failed, {v, "—", "Error", "beta"}},
      {"addresses in values", leaky, {v, "—", "No", "—"}},
  };
  for (const auto& c : cases) {
    const auto rows = OtaManifestDiagnostics::rowsOf(c.state);
    // Ends the test on a wrong count, since the next lines index rows 0 to 3.
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].label, QStringLiteral("Current Version"));
    EXPECT_EQ(rows[1].label, QStringLiteral("Remote Version"));
    EXPECT_EQ(rows[2].label, QStringLiteral("Update Available"));
    EXPECT_EQ(rows[3].label, QStringLiteral("Update Channel"));
    EXPECT_EQ(values(rows), c.expected) << c.name << ": " << values(rows).join('|').toStdString();
  }
}

class DiagnosticsScreenTest : public ::testing::Test,
                              public settings::test::PanelAndUpdatesFixture {
 protected:
  // Drops the page while the base fixture's container, on which it was built, still exists.
  void TearDown() override { screen.reset(); }
  void show() {
    screen = std::make_unique<settings::test::ShownSettingsPage>(*container, "DiagnosticsScreen");
    ASSERT_TRUE(screen->problems().empty()) << screen->problems();
    page = screen->page();
    model = screen->model<settings::DiagnosticsViewModel>();
    ASSERT_TRUE(model);
  }
  // False both when no item has the name and when the item is there but hidden, so a negative
  // check does not tell the two apart.
  bool shown(const char* name) const {
    const auto found = tarvio::test::visualItemsNamed(page, QString::fromLatin1(name));
    return !found.isEmpty() && found.first()->isVisible();
  }
  // Rows 0 to 3 are the current version, the remote version, whether there is an update, and the
  // channel. The model must have been set by show().
  QString panelValue(int row) const { return model->updateRowList().at(row).value; }

  std::unique_ptr<settings::test::ShownSettingsPage> screen;
  QQuickItem* page = nullptr;
  settings::DiagnosticsViewModel* model = nullptr;
};

TEST_F(DiagnosticsScreenTest, SignedInTheAccountBlockThenTheRemoteVersionAfterACheck) {
  // The two manifests offer different versions, so the result shows which one was read: 300.9.0+1
  // below means stable, and 300.8.0+1 would mean beta.
  server.setFile(test_panel::UpdateServer::kStableManifest,
                 installerManifest("300.9.0+1", "setup.exe"));
  server.setFile(test_panel::UpdateServer::kBetaManifest,
                 installerManifest("300.8.0+1", "beta.exe"));
  ASSERT_TRUE(blockingWait(
      container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
  show();
  EXPECT_EQ(model->version(), QStringLiteral("—")) << "the update state is not loaded yet";
  EXPECT_EQ(panelValue(0), QStringLiteral("—"));
  // The account and the device record arrive after the page has opened, so both are awaited before
  // the blocks and rows are read.
  ASSERT_TRUE(waitFor([&] { return model->hasAccount() && model->hasDeviceRecord(); }));
  EXPECT_TRUE(shown("accountBlock"));
  EXPECT_TRUE(shown("versionRow"));
  const auto& account = model->accountRowList();
  ASSERT_EQ(account.size(), 4U);
  EXPECT_EQ(account[0].label, QStringLiteral("Status"));
  EXPECT_EQ(account[0].value, QStringLiteral("Active"));
  EXPECT_EQ(account[2].value, QStringLiteral("0 / 1"));
  EXPECT_EQ(account[3].value, QStringLiteral("stable"));

  auto& updates = container->notifier(settings::appUpdateProvider);
  // Loading fills in the running version but asks for no update, so the remote row keeps its dash
  // and the answer stays "No" until the check below.
  blockingWait(updates.load());
  EXPECT_EQ(model->version().toStdString(), data::kAppVersion);
  EXPECT_EQ(panelValue(1), QStringLiteral("—"));
  EXPECT_EQ(panelValue(2), QStringLiteral("No"));
  blockingWait(updates.checkForUpdate());
  EXPECT_EQ(panelValue(0).toStdString(), data::kAppVersion);
  EXPECT_EQ(panelValue(1), QStringLiteral("300.9.0+1"));
  EXPECT_EQ(panelValue(2), QStringLiteral("Yes (300.9.0+1)"));
  EXPECT_EQ(panelValue(3), QStringLiteral("stable"));
}

TEST_F(DiagnosticsScreenTest, WithoutASessionNoAccountBlockThePanelAndVersionStillShow) {
  server.stop();  // a dead update server: the check's error
  show();
  // The load still works with the server stopped, which is why the version is shown at the end
  // although the check's row reads "Error".
  blockingWait(container->notifier(settings::appUpdateProvider).load());
  blockingWait(container->notifier(settings::appUpdateProvider).checkForUpdate());
  ASSERT_TRUE(waitFor([&] { return model->hasDeviceRecord(); }));
  EXPECT_FALSE(model->hasAccount());
  EXPECT_FALSE(shown("accountBlock"));
  EXPECT_TRUE(shown("updatePanel"));
  EXPECT_TRUE(shown("versionRow"));
  EXPECT_EQ(panelValue(2), QStringLiteral("Error"));
  EXPECT_EQ(model->version().toStdString(), data::kAppVersion);
}

}  // namespace
