/*
 * Tests the update block at two levels. Pure functions first turn hand-built update states into
 * texts, which are compared with the expected Romanian and English lines. After that, a fixture
 * loads the real section into an offscreen window, over a service container and a loopback update
 * server, and drives it mainly with key presses. A typical test sets up the server's files, calls
 * show(), presses keys, waits for the model to settle, and then checks focus, texts, stored
 * settings and the server's request log together. The waits matter because checks, downloads and
 * dialogs finish asynchronously.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/settings/panel_and_updates_fixture.h"
#include "data/app_version.h"
#include "frame/common/service_scope.h"
#include "settings/app_update_providers.h"
#include "settings/settings_update_lines.h"
#include "settings/settings_update_section_view_model.h"
#include "settings/tv_ota_update_dialog_view_model.h"
#include "support/quick/qml_test_util.h"

// The update block of the settings page: its texts from update states, then the block itself on
// an offscreen window driven by keys over the loopback update server, with its update dialog and
// rollback question.
namespace {

using namespace tarvio;
using data::OtaInstallRecord;
using settings::AppUpdateState;
using settings::OtaRollbackState;
using settings::SettingsUpdateLines;
using settings::SettingsUpdateSectionViewModel;
using settings::TvOtaUpdateDialogViewModel;
using settings::UpdateCheckResult;
using test_panel::PanelFault;
using test_panel::UpdateServer;

// The expected texts below spell this version out as 300.2.179+3257, so a change of
// data::kAppVersion needs those literals changed too.
const std::string kRunning(data::kAppVersion);

// A valid manifest of the version whose installer is never asked for.
std::string versionOnly(const std::string& version) {
  return UpdateServer::manifest(version, "https://127.0.0.1/none.exe", std::string(64, 'a'));
}

// The version is the first argument here but the last one of fromCatalog, after the role and the
// hash. The hash is 64 characters, the length of a SHA-256 digest in hex.
OtaInstallRecord choice(std::string version, std::string role) {
  return OtaInstallRecord::fromCatalog("ui300", "https://127.0.0.1/old.apk", std::move(role),
                                       std::string(64, 'c'), std::move(version));
}

// The install time is left unset, which is why the expected history lines show a dash where a date
// would be.
OtaInstallRecord installed(std::string version, std::string source, std::string channel) {
  OtaInstallRecord r;
  r.version = std::move(version);
  r.source = std::move(source);
  r.channel = std::move(channel);
  return r;
}

TEST(SettingsUpdateLines, TheLinesOfUpdateStates) {
  // The other two states are copies of this one with one field changed, so a difference in the
  // lines comes from that field.
  OtaRollbackState plain{.currentVersion = kRunning};
  OtaRollbackState offering = plain;
  offering.choices = {choice("300.1.0+1", "Stable baseline"), choice("300.0.5+2", "Beta")};
  OtaRollbackState dated = plain;
  dated.currentInstalledAt = 1;  // the first millisecond after the epoch
  struct Case {
    const char* name;
    AppUpdateState state;
    SettingsUpdateLines lines;
  };
  // Fields left out of an expected value keep their defaults, and the whole struct is compared.
  // The first two cases therefore also check that no version, channel or rollback line appears
  // while the rollback state is missing, even when the current version is already known.
  const Case cases[] = {
      {"nothing loaded yet", {}, {.checkSubtitle = "Se încarcă versiunea…"}},
      {"a check running",
       {.isChecking = true, .currentVersion = kRunning},
       {.checkSubtitle = "Se verifică pe server…"}},
      {"internal reads as stable, nothing to roll back to",
       {.settings = {.channel = "internal"}, .currentVersion = kRunning, .rollbackState = plain},
       {.stateLoaded = true,
        .currentVersion = "Current Version: 300.2.179+3257",
        .channel = "Current Channel: Stable",
        .rollback = "Rollback Available: No",
        .checkSubtitle = "Instalat: 300.2.179+3257"}},
      {"beta with two choices",
       {.settings = {.channel = "beta"}, .currentVersion = kRunning, .rollbackState = offering},
       {.stateLoaded = true,
        .currentVersion = "Current Version: 300.2.179+3257",
        .channel = "Current Channel: Beta",
        .rollback = "Rollback Available: Yes (300.1.0+1 · 300.0.5+2)",
        .rollbackAvailable = true,
        .checkSubtitle = "Instalat: 300.2.179+3257"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsUpdateLines::of(c.state), c.lines) << c.name;

  // One millisecond after the epoch is 1 January 1970 in UTC but still 31 December 1969 in zones
  // west of it. Checking just the "19" of the year keeps the test independent of the machine's
  // time zone.
  const auto withDate = SettingsUpdateLines::of({.rollbackState = dated});
  EXPECT_TRUE(withDate.buildDate.startsWith("Build Date: 19")) << withDate.buildDate.toStdString();
}

TEST(SettingsUpdateLines, HistoryLinesNameTheirSourceAndStopAtFive) {
  OtaRollbackState state{.currentVersion = kRunning};
  // Six records go in and five lines come out in the same order: the sixth, from "ota", is cut. A
  // source without a label of its own, such as "pre_ota", is printed as it stands.
  state.history = {installed("300.2.0+1", "ota_beta", "beta"),
                   installed("300.1.0+1", "ota_stable", "stable"),
                   installed("300.0.9+1", "rollback", "stable"),
                   installed("300.0.8+1", "server_catalog", "stable"),
                   installed("300.0.7+1", "pre_ota", "stable"),
                   installed("300.0.6+1", "ota", "stable")};
  const auto lines = SettingsUpdateLines::of({.rollbackState = state});
  EXPECT_EQ(
      lines.history,
      (QStringList{"300.2.0+1 · Beta · — · OTA Beta", "300.1.0+1 · Stable · — · OTA Stable",
                   "300.0.9+1 · Stable · — · Rollback", "300.0.8+1 · Stable · — · Server rollback",
                   "300.0.7+1 · Stable · — · pre_ota"}));
}

TEST(SettingsUpdateLines, TheSnackAfterACheckWithoutAnUpdate) {
  struct Case {
    UpdateCheckResult result;
    const char* snack;
  };
  // The cases run through the choice of text: an error is shown as it is, a missing or equal
  // remote version reads as up to date, and a different remote version is named beside the running
  // one.
  const Case cases[] = {
      {{.currentVersion = kRunning, .error = "Conectarea a eșuat. (NET-002)"},
       "Conectarea a eșuat. (NET-002)"},
      {{.currentVersion = kRunning}, "Aplicația este la zi (300.2.179+3257)"},
      {{.currentVersion = kRunning, .remoteVersion = kRunning},
       "Aplicația este la zi (300.2.179+3257)"},
      {{.currentVersion = kRunning, .remoteVersion = "300.1.0+1"},
       "La zi (300.2.179+3257) · server: 300.1.0+1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsUpdateLines::checkSnack(c.result), QString::fromUtf8(c.snack));
  }
}

TEST(TvOtaUpdateDialogTexts, ProgressAndTheDownloadButtonByState) {
  // 1,048,576 of 2,097,152 bytes is one half, so 50%, and a megabyte here is 1024 × 1024 bytes.
  EXPECT_EQ(TvOtaUpdateDialogViewModel::progressTextOf({1'048'576, 2'097'152}),
            QStringLiteral("50% · 1.0 MB / 2.0 MB"));
  // With a total of zero there is no ratio to compute, so the percentage must come out as 0 while
  // the received bytes are still shown.
  EXPECT_EQ(TvOtaUpdateDialogViewModel::progressTextOf({512, 0}),
            QStringLiteral("0% · 512 B / 0 B"));
  struct Case {
    AppUpdateState state;
    const char* label;
  };
  // A running download takes precedence over an error: with both set the label still says that it
  // is downloading, and the retry label needs an error with no download running.
  const Case cases[] = {
      {{}, "Descarcă și instalează"},
      {{.isDownloading = true}, "Se descarcă…"},
      {{.isDownloading = true, .error = "x"}, "Se descarcă…"},
      {{.error = "Descărcarea a eșuat."}, "Reîncearcă"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TvOtaUpdateDialogViewModel::downloadLabelOf(c.state), QString::fromUtf8(c.label));
  }
}

// The focus node is created outside the section and passed in, as a page would do. The root also
// exposes it as a property so that focusCheckRow() can reach the item the section attached to it.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0
TvTraversalRoot {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  focus: true
  TvFocusNode { id: node }
  property TvFocusNode node: node
  SettingsUpdateSection { objectName: "section"; width: 800; services: root.services; focusNode: node }
}
)";

// Runs the block against the container, server, launcher and settings repository of the base
// fixture. Tests arrange the server, call show(), and then work through the keys or the model. The
// base outlives the members declared here, so the container is still there when the scope and the
// scene are destroyed.
class SettingsUpdateSectionTest : public ::testing::Test,
                                  public settings::test::PanelAndUpdatesFixture {
 public:
  void SetUp() override {
    // The delay is a static setting, so it must be set before show() builds the model and cleared
    // again in TearDown().
    SettingsUpdateSectionViewModel::setCatalogueDelayForTesting(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    // Tests that delete the section set model to null first, and this check then skips the wait on
    // an object that is gone.
    if (model) {
      EXPECT_TRUE(waitFor([&] { return model->stepsInFlight() == 0; }, 8000));
    }
    server.panel().releaseHangs();
    // A download the dialog started ends in the notifier before the container goes.
    EXPECT_TRUE(waitFor([&] { return !state().isDownloading; }, 8000));
    // The scene goes before the scope because its items take their services from it.
    scene.reset();
    scope.reset();
    // Clears the override, which would otherwise carry over into later tests of the same process.
    SettingsUpdateSectionViewModel::setCatalogueDelayForTesting(std::nullopt);
  }

  void serveManifests(const std::string& stable, const std::string& beta) {
    server.setFile(UpdateServer::kStableManifest, stable);
    server.setFile(UpdateServer::kBetaManifest, beta);
  }
  // A rollback catalogue offering 300.1.0+1, a package the server does not have.
  void serveCatalogueChoice() {
    // The version given here comes back in the row's object name, updateRevert_300.1.0+1, and in
    // the texts the rollback tests compare.
    server.setFile(UpdateServer::kRollbackCatalog,
                   R"({"android":{"stable_baseline":{"version":"300.1.0+1","apk":")" +
                       server.urlOf("old.apk") + R"(","sha256":")" + std::string(64, 'c') +
                       R"(","role":"stable_baseline"}}})");
  }
  // Builds the scene and returns once the block is idle, so that a test starts from a loaded state
  // with no step running. It returns void because the ASSERT macros cannot be used in a function
  // that returns a value.
  void show() {
    // The scope has to exist first, since the scene receives its services from it.
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 1000, 1100,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    // QML warnings, such as a failed binding, count as test failures even when the scene loads.
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    section = scene->root()->findChild<QQuickItem*>("section");
    ASSERT_TRUE(section);
    model = section->property("model").value<SettingsUpdateSectionViewModel*>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2));
    // A loaded state alone is not enough: a step still in flight could change the texts or the
    // request counts a test is about to compare.
    ASSERT_TRUE(waitFor([&] { return model->stateLoaded() && model->stepsInFlight() == 0; }));
  }
  // Returns the state by value, so a result kept in a variable is a snapshot that can be compared
  // with a later read.
  AppUpdateState state() const { return container->read(settings::appUpdateProvider); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // Rows laid out anew (a dialog just opened, a label changed) take their places in a frame.
  void settleLayout() { ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2)); }
  // The named row (or dialog button) around the focus, empty when none holds it.
  std::string focusedRow() const {
    // Focus may sit on an item inside a row, so the walk climbs the visual parents and returns the
    // nearest name with a known prefix. New rows or buttons need an object name starting with
    // "update" or "rollback" to be seen here.
    for (QQuickItem* item = scene->window().activeFocusItem(); item; item = item->parentItem()) {
      const QString name = item->objectName();
      if (name.startsWith("update") || name.startsWith("rollback")) return name.toStdString();
    }
    return {};
  }
  // Goes through the page's focus node instead of looking the row up by name, which also checks
  // that the section attached its check row to that node.
  void focusCheckRow() {
    auto* node = scene->root()->property("node").value<QObject*>();
    ASSERT_TRUE(node);
    auto* item = node->property("item").value<QQuickItem*>();
    ASSERT_TRUE(item) << "the page's node points at the check row";
    item->forceActiveFocus();
    ASSERT_EQ(focusedRow(), "updateCheckRow");
  }
  // A hidden snack reads as empty, so text left over from an earlier message is not taken for a
  // new one.
  QString snackText() const { return model->snack()->shown() ? model->snack()->text() : QString(); }

  // Members are destroyed in reverse order of declaration, so the scene would go before the scope
  // even without the resets in TearDown().
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  // Neither this pointer nor model owns its object. A test that deletes the section sets both to
  // null so that TearDown() does not use them.
  QQuickItem* section = nullptr;
  SettingsUpdateSectionViewModel* model = nullptr;
};

// Down walks the check row, the two switches and the two channel rows; the check row is disabled
// while a check runs and its subtitle says so; a channel row saves it and runs one check.
TEST_F(SettingsUpdateSectionTest, DownThroughTheRowsAndAChannelRowRunsOneCheck) {
  // Both versions are older than the running one, so the check after the channel change offers
  // nothing and no dialog takes the focus away from the row.
  serveManifests(versionOnly("2.9.9+99"), versionOnly("300.1.0+1"));
  show();
  EXPECT_EQ(model->currentVersionLine(), QStringLiteral("Current Version: 300.2.179+3257"));
  EXPECT_EQ(model->channelLine(), QStringLiteral("Current Channel: Stable"));
  EXPECT_EQ(model->rollbackLine(), QStringLiteral("Rollback Available: No"));
  EXPECT_EQ(model->checkSubtitle(), QStringLiteral("Instalat: 300.2.179+3257"));
  EXPECT_TRUE(model->historyLines().isEmpty()) << "nothing writes the install history";

  focusCheckRow();
  const std::string expected[] = {"updateAutoCheck", "updateAutoDownload", "updateChannel_stable",
                                  "updateChannel_beta"};
  for (const std::string& row : expected) {
    press(Qt::Key_Down);
    EXPECT_EQ(focusedRow(), row);
  }

  // Earlier steps may already have asked for this manifest, so the test counts from here instead
  // of expecting a fixed total.
  const auto askedBeforeBeta = server.requests(UpdateServer::kBetaManifest).size();
  // The delay holds the check open long enough to observe the disabled row and its subtitle.
  server.panel().setFault(UpdateServer::pathOf(UpdateServer::kBetaManifest),
                          PanelFault::delayed(std::chrono::milliseconds(250)));
  // The walk above ended on the beta row, so this key chooses the beta channel.
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->checking(); }));
  EXPECT_EQ(model->checkSubtitle(), QStringLiteral("Se verifică pe server…"));
  auto* checkRow = scene->root()->findChild<QQuickItem*>("updateCheckRow");
  ASSERT_TRUE(checkRow);
  EXPECT_FALSE(checkRow->isEnabled());
  ASSERT_TRUE(waitFor([&] { return !model->checking() && model->stepsInFlight() == 0; }));
  EXPECT_TRUE(checkRow->isEnabled());
  EXPECT_EQ(model->channel(), QStringLiteral("beta"));
  EXPECT_EQ(state().settings.channel, "beta");
  EXPECT_EQ(server.requests(UpdateServer::kBetaManifest).size(), askedBeforeBeta + 1);
  // The rows kept their focus while the check row was disabled and enabled again.
  EXPECT_EQ(focusedRow(), "updateChannel_beta");
  EXPECT_EQ(model->channelLine(), QStringLiteral("Current Channel: Beta"));
  EXPECT_TRUE(snackText().isEmpty()) << "a channel change shows no snack";

  // The switches store their values.
  press(Qt::Key_Up);
  press(Qt::Key_Up);
  press(Qt::Key_Up);
  // Three steps up from the beta row pass the stable row and the download switch and reach the
  // check switch.
  ASSERT_EQ(focusedRow(), "updateAutoCheck");
  press(Qt::Key_Return);
  // Waiting for the opposite value relies on the defaults: automatic checks start on, and the
  // automatic download over Wi-Fi starts off.
  ASSERT_TRUE(waitFor([&] { return !model->autoCheck(); }));
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->autoDownloadWifi(); }));
  // Reads the settings back from the repository instead of the model, which shows that the values
  // were stored and not just displayed.
  const auto stored = support::blockingWait(repository()->getSettings());
  EXPECT_FALSE(stored.autoCheck);
  EXPECT_TRUE(stored.autoDownloadWifi);
}

// OK on the check row without an update offered: the snack names the outcome, from the server's
// answer to its failures.
TEST_F(SettingsUpdateSectionTest, ACheckWithoutAnUpdateEndsInASnack) {
  struct Case {
    const char* name;
    std::function<void(SettingsUpdateSectionTest&)> arrange;
    const char* snack;
  };
  // The cases share one section and one server and run in order. The stopped server must stay
  // last, because the cases before it need a server that answers.
  const Case cases[] = {
      {"the same version",
       [](auto& t) { t.serveManifests(versionOnly(kRunning), versionOnly("300.1.0+1")); },
       "Aplicația este la zi (300.2.179+3257)"},
      {"an older version",
       [](auto& t) { t.serveManifests(versionOnly("300.1.0+1"), versionOnly("300.0.1+1")); },
       "La zi (300.2.179+3257) · server: 300.1.0+1"},
      // A receive time-out is an HTTP client failure to the program's error texts.
      {"a slow server",
       [](auto& t) {
         // The delay must stay longer than the client's receive time-out, or the check would get
         // an answer instead of the error.
         t.server.panel().setFault(UpdateServer::pathOf(UpdateServer::kStableManifest),
                                   PanelFault::delayed(std::chrono::milliseconds(1500)));
       },
       "Conectarea a eșuat. (NET-002)"},
      {"a dead server", [](auto& t) { t.server.stop(); }, "Conectarea a eșuat. (NET-002)"},
  };
  show();
  focusCheckRow();
  for (const auto& c : cases) {
    // Hides the previous case's snack, since the wait below would otherwise succeed at once on the
    // old message.
    model->snack()->hide();
    c.arrange(*this);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return model->snack()->shown(); }, 8000)) << c.name;
    EXPECT_EQ(snackText(), QString::fromUtf8(c.snack)) << c.name;
    EXPECT_EQ(focusedRow(), "updateCheckRow") << c.name << ": focus stays";
    EXPECT_FALSE(model->openUpdateDialog()) << c.name;
    // Removes the delay so that it does not reach into the next case.
    server.panel().clearFaults();
  }
}

// A catalogue choice appears as a "Revert to" row once the (shrunk) wait has passed; OK asks
// first with the "No" button focused, and "No" changes nothing.
TEST_F(SettingsUpdateSectionTest, ACatalogueChoiceIsOfferedAndNoChangesNothing) {
  serveCatalogueChoice();
  show();
  QList<QQuickItem*> rows;
  // The row arrives some time after show() returns, so it is polled for by name, with its version
  // as part of that name.
  ASSERT_TRUE(waitFor([&] {
    rows = tarvio::test::visualItemsNamed(scene->root(), "updateRevert_300.1.0+1");
    return !rows.isEmpty();
  }));
  EXPECT_EQ(rows.first()->property("title").toString(), QStringLiteral("Revert to 300.1.0+1"));
  EXPECT_EQ(model->rollbackLine(), QStringLiteral("Rollback Available: Yes (300.1.0+1)"));
  ASSERT_TRUE(waitFor([&] { return model->stepsInFlight() == 0; }));

  // The new row needs its place in the layout before the Down key can find it.
  settleLayout();
  focusCheckRow();
  // Five steps: the two switches, the two channel rows, and then the revert row below them.
  for (int i = 0; i < 5; ++i) press(Qt::Key_Down);
  ASSERT_EQ(focusedRow(), "updateRevert_300.1.0+1");
  const auto before = state();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "rollbackNo"; }));
  // The search starts at the window's content item, which also covers items outside the scene's
  // root.
  auto question = tarvio::test::visualItemsNamed(scene->window().contentItem(), "rollbackQuestion");
  ASSERT_FALSE(question.isEmpty());
  EXPECT_EQ(question.first()->property("text").toString(),
            QStringLiteral("Doriți să reveniți la versiunea anterioară stabilă?\n\n300.1.0+1"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateRevert_300.1.0+1"; }));
  // Gives a rollback started by mistake time to show up before the checks that nothing happened.
  spin(100);
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(snackText().isEmpty());
  EXPECT_TRUE(server.requests("old.apk").empty());

  // Yes: the rollback runs, and its failure (the package is not on the server) is the snack.
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "rollbackNo"; }));
  settleLayout();
  press(Qt::Key_Right);
  ASSERT_EQ(focusedRow(), "rollbackYes");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->snack()->shown(); }, 8000));
  EXPECT_FALSE(state().isRollingBack);
  ASSERT_TRUE(state().error);
  EXPECT_EQ(snackText(), QString::fromStdString(*state().error));
  // The request shows that the rollback got as far as asking for the package and did not fail
  // earlier.
  EXPECT_FALSE(server.requests("old.apk").empty());
}

// A section hidden before its check ends shows neither a snack nor the dialog.
TEST_F(SettingsUpdateSectionTest, ASectionHiddenBeforeItsCheckEndsShowsNothing) {
  serveManifests(installerManifest("300.9.0+1", "setup.exe"), versionOnly("300.1.0+1"));
  show();
  // Set after show() so that loading is not slowed. The 200 ms leave time to hide the section
  // while the check is still running.
  server.panel().setFault(UpdateServer::pathOf(UpdateServer::kStableManifest),
                          PanelFault::delayed(std::chrono::milliseconds(200)));
  model->checkManual();
  ASSERT_TRUE(model->checking());
  section->setVisible(false);
  ASSERT_TRUE(waitFor([&] { return !model->checking() && model->stepsInFlight() == 0; }));
  spin(100);
  // Without an update on offer the missing dialog would prove nothing, so the test first confirms
  // that the check did find a manifest.
  EXPECT_TRUE(state().checkResult && state().checkResult->manifest) << "the check found one";
  EXPECT_FALSE(model->snack()->shown());
  EXPECT_FALSE(model->openUpdateDialog());
}

// An offered update opens the dialog with the focus on its download button: OK downloads with
// its progress shown and starts the installer; a cut download reads "Reîncearcă" and OK tries
// again; "Mai târziu" snoozes the version and closes the dialog, the focus back on the check row.
TEST_F(SettingsUpdateSectionTest, TheUpdateDialogDownloadsRetriesAndSnoozes) {
  // The package is 2 × 1024 × 1024 bytes, which is where the " / 2.0 MB" in the progress text
  // comes from.
  serveManifests(installerManifest("300.9.0+1", "setup.exe", 2 * 1024 * 1024),
                 versionOnly("300.1.0+1"));
  show();
  focusCheckRow();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->openUpdateDialog() != nullptr; }, 5000));
  TvOtaUpdateDialogViewModel* dialog = model->openUpdateDialog();
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateDialogDownload"; }));
  const QString name = settings::SettingsUpdateSectionViewModel::deviceLabel();
  EXPECT_EQ(dialog->versionLine(), name + QStringLiteral(" · 300.9.0+1"));
  EXPECT_EQ(dialog->installedLine(), QStringLiteral("Instalat: 300.2.179+3257"));
  EXPECT_EQ(dialog->changelog(), QStringLiteral("Noutăți")) << "the manifest's own change log";
  EXPECT_EQ(dialog->downloadLabel(), QStringLiteral("Descarcă și instalează"));

  // Progress is collected from the change signal because a fast download could start and end
  // between two polls. The dialog is also the connection's context, so the connection ends with
  // it.
  QStringList progress;
  QObject::connect(dialog, &TvOtaUpdateDialogViewModel::changed, dialog, [&] {
    if (dialog->progressShown()) progress.append(dialog->progressText());
  });
  press(Qt::Key_Return);
  // The launcher records installer starts, so one entry means that the download finished and was
  // handed over.
  ASSERT_TRUE(waitFor([&] { return launcher->starts.size() == 1; }, 8000));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_TRUE(progress.first().endsWith(QStringLiteral(" / 2.0 MB")))
      << progress.first().toStdString();
  EXPECT_FALSE(dialog->progressShown());
  EXPECT_EQ(dialog->downloadLabel(), QStringLiteral("Descarcă și instalează"));
  EXPECT_EQ(focusedRow(), "updateDialogDownload");

  // The next download is cut short.
  server.addPackage("setup.exe", 2 * 1024 * 1024, UpdateServer::Delivery{.truncate = true});
  // The first, complete download has already been logged, so the retries are counted from here.
  const auto asked = server.requests("setup.exe").size();
  press(Qt::Key_Return);
  // Waiting for the error as well as the end of the download tells a failed attempt from one that
  // has not begun.
  ASSERT_TRUE(waitFor([&] { return !state().isDownloading && state().error; }, 8000));
  EXPECT_EQ(dialog->downloadLabel(), QStringLiteral("Reîncearcă"));
  EXPECT_FALSE(dialog->stateError().isEmpty());
  EXPECT_EQ(server.requests("setup.exe").size(), asked + 1);
  press(Qt::Key_Return);
  // The package is still truncated, so this second attempt fails too. What counts is that OK sent
  // a new request.
  ASSERT_TRUE(waitFor([&] { return server.requests("setup.exe").size() == asked + 2; }, 8000));
  ASSERT_TRUE(waitFor([&] { return !state().isDownloading; }, 8000));

  // The label has changed since the dialog opened, so the buttons are laid out again before the
  // Right key looks for its neighbour.
  settleLayout();
  press(Qt::Key_Right);
  ASSERT_EQ(focusedRow(), "updateDialogLater");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->openUpdateDialog() == nullptr; }));
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateCheckRow"; }));
  EXPECT_EQ(support::blockingWait(repository()->getSettings()).snoozedUpdateVersion, "300.9.0+1");
  // Still the one start from the first download: neither of the cut ones reached the installer.
  EXPECT_EQ(launcher->starts.size(), 1u);
}

// Back closes the update dialog without snoozing: the focus returns to the check row, and the
// next check offers the update again.
TEST_F(SettingsUpdateSectionTest, BackClosesTheUpdateDialogWithoutSnoozing) {
  serveManifests(installerManifest("300.9.0+1", "setup.exe"), versionOnly("300.1.0+1"));
  show();
  focusCheckRow();
  // The second round is the real check: had Back snoozed the version, the same check would not
  // open the dialog again.
  for (int round = 0; round < 2; ++round) {
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateDialogDownload"; }, 5000)) << round;
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return model->openUpdateDialog() == nullptr; })) << round;
    ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateCheckRow"; })) << round;
  }
  EXPECT_FALSE(support::blockingWait(repository()->getSettings()).snoozedUpdateVersion);
  EXPECT_TRUE(launcher->starts.empty());
}

// Built without the wide layout the block ends with the install history and a divider; the wide
// layout leaves both out.
TEST_F(SettingsUpdateSectionTest, TheNarrowLayoutListsTheInstallHistory) {
  // The row is written before show() so that it is there when the block loads its state. An
  // install time of 0 counts as unknown and appears as a dash, whereas 1 gives a real date in the
  // test of the lines above.
  execute(
      "INSERT INTO ota_install_history (version, channel, installed_at, source, apk_path, sha256) "
      "VALUES ('300.1.0+1', 'stable', 0, 'ota_stable', '', '')");
  show();
  ASSERT_EQ(model->historyLines(), QStringList{"300.1.0+1 · Stable · — · OTA Stable"});
  auto* history = scene->root()->findChild<QQuickItem*>("updateHistory");
  auto* divider = scene->root()->findChild<QQuickItem*>("updateClosingDivider");
  ASSERT_TRUE(history && divider);
  EXPECT_TRUE(history->isVisible());
  EXPECT_TRUE(divider->isVisible());
  // The items stay in the tree and change their visibility through the property, so the pointers
  // found above remain valid.
  section->setProperty("wide", true);
  EXPECT_FALSE(history->isVisible());
  EXPECT_FALSE(divider->isVisible());
}

// A block that goes closes its open update dialog; a download it started goes on in the notifier.
TEST_F(SettingsUpdateSectionTest, ABlockThatGoesClosesItsUpdateDialog) {
  serveManifests(installerManifest("300.9.0+1", "setup.exe", 2 * 1024 * 1024),
                 versionOnly("300.1.0+1"));
  show();
  focusCheckRow();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "updateDialogDownload"; }, 5000));
  // A QPointer turns null when its object is destroyed, which lets the wait below detect the
  // dialog's end without touching freed memory.
  QPointer<TvOtaUpdateDialogViewModel> dialog = model->openUpdateDialog();
  press(Qt::Key_Return);
  // Confirms that the download is under way before the block goes; otherwise the installer start
  // at the end would not show that it outlived the block.
  ASSERT_TRUE(state().isDownloading);
  // Cleared before the section is deleted, so that TearDown() does not ask the old model for its
  // steps.
  model = nullptr;
  delete section;
  section = nullptr;
  ASSERT_TRUE(waitFor([&] {
    // Objects released with deleteLater() are freed by a deferred-delete event, which processing
    // events in a nested wait may leave pending, so it is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog.isNull();
  }));
  EXPECT_TRUE(focusedRow().empty()) << "no dialog holds the focus: " << focusedRow();
  // The installer still starts with both the block and the dialog gone, so the download does not
  // depend on either.
  ASSERT_TRUE(waitFor([&] { return launcher->starts.size() == 1; }, 8000));
}

// A block that goes while its rollback question is open closes it, and no rollback runs.
TEST_F(SettingsUpdateSectionTest, ABlockThatGoesClosesItsRollbackQuestion) {
  serveCatalogueChoice();
  show();
  ASSERT_TRUE(waitFor([&] { return model->choices()->rowCount() == 1; }));
  ASSERT_TRUE(waitFor([&] { return model->stepsInFlight() == 0; }));
  // Opens the question directly through the model. Index 0 is the single choice that the wait
  // above made sure of.
  model->revert(0);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == "rollbackNo"; }));
  model = nullptr;
  delete section;
  section = nullptr;
  ASSERT_TRUE(waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tarvio::test::visualItemsNamed(scene->window().contentItem(), "rollbackNo").isEmpty();
  }));
  // Leaves time for a rollback to start, so that the two checks below would catch one.
  spin(100);
  EXPECT_FALSE(state().isRollingBack);
  EXPECT_TRUE(server.requests("old.apk").empty());
}

}  // namespace
