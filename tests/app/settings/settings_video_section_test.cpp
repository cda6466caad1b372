/*
 * Checks the settings block for video playback at two levels: first the static value lists and
 * labels, with no database or window, then the block itself, loaded from inline QML. The fixture
 * logs in and waits for the TV settings, and only then may show() build the scope and the scene on
 * the same container. A key pressed in the window passes through a row's stepper, and its effect
 * is looked for in the view model, the provider or the database row. Such effects may land after
 * the key press returns, so most are polled for.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "data/local/tv_settings_dao.h"
#include "frame/common/service_scope.h"
#include "frame/settings/settings_providers.h"
#include "settings/settings_video_view_model.h"
#include "support/quick/qml_test_util.h"

// The video pipeline block over the TV settings of an account signed in to the loopback panel,
// on an offscreen window driven by keys.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::SettingsVideoViewModel;
using support::blockingWait;

// Comparing whole lists pins the order of the values as well as their wording, and the order
// decides what the next key press reaches.
TEST(SettingsVideoLabels, EveryValueOfTheFiveRows) {
  struct Case {
    const char* field;
    QStringList labels;
  };
  const Case cases[] = {
      {"decoder", {"Auto", "Hardware", "Software"}},
      {"renderer", {"Auto", "SurfaceView", "TextureView"}},
      {"hdr", {"HDR Auto", "HDR Off", "Force SDR"}},
      {"dolbyVision", {"Dolby Vision Auto", "Dolby Vision Off"}},
      {"displayRefresh", {"Auto", "Match display refresh rate"}},
  };
  for (const auto& c : cases) {
    const QString field = QString::fromLatin1(c.field);
    QStringList labels;
    for (const QString& value : SettingsVideoViewModel::valuesOf(field)) {
      labels.append(SettingsVideoViewModel::labelOf(field, value));
    }
    EXPECT_EQ(labels, c.labels) << c.field;
  }
  // The raw values need their own check, because a renamed value could keep its label: "force_sdr"
  // is shown as "Force SDR".
  EXPECT_EQ(SettingsVideoViewModel::valuesOf("hdr"), (QStringList{"auto", "off", "force_sdr"}));
  EXPECT_EQ(SettingsVideoViewModel::valuesOf("displayRefresh"), (QStringList{"auto", "match"}));
  // A value outside the list comes back as its own label instead of as an empty text.
  EXPECT_EQ(SettingsVideoViewModel::labelOf("hdr", "bogus"), QStringLiteral("bogus"));
}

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
  SettingsVideoSection { objectName: "section"; width: 800; services: root.services }
}
)";

class SettingsVideoSectionTest : public ::testing::Test, public FrameFixture {
 protected:
  // The account id can be read only after the login has succeeded, since the session is
  // dereferenced without a check. Waiting for the settings to load keeps a test from changing
  // values that the load would then replace.
  void SetUp() override {
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
    ASSERT_TRUE(waitFor([&] { return !container->read(frame::tvSettingsProvider).isLoading; }));
  }
  // Runs against the order of creation: the scene was given the scope and the scope was built on
  // the container, so each goes before what it relies on.
  void TearDown() override {
    scene.reset();
    scope.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  void show() {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 1000, 800,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    auto* section = scene->root()->findChild<QQuickItem*>("section");
    ASSERT_TRUE(section);
    // Borrowed from the section, so the pointer is good only while the scene lives.
    model = section->property("model").value<SettingsVideoViewModel*>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2));
  }
  // The row carries the name, but the keys are handled by the stepper inside it, so that is where
  // the focus goes.
  void focusRow(const char* name) {
    auto rows = tarvio::test::visualItemsNamed(scene->root(), QString::fromLatin1(name));
    ASSERT_FALSE(rows.isEmpty()) << name;
    auto steppers = tarvio::test::visualItemsNamed(rows.first(), QStringLiteral("enumStepper"));
    ASSERT_FALSE(steppers.isEmpty()) << name;
    steppers.first()->forceActiveFocus();
  }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // Reads through a DAO of its own, past the provider, so a match means the value reached the
  // database and not just memory.
  data::TvExperienceSettings storedSettings() {
    return blockingWait(data::TvSettingsDao(*database).getSettings(accountId));
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  SettingsVideoViewModel* model = nullptr;
  std::int64_t accountId = 0;
};

// OK on HDR at "Force SDR" wraps to "HDR Auto", stored for the account; Left on the decoder
// steps back to "Software" and the TV settings show it at once; the pipeline information stays
// the placeholder, also after its refresh.
TEST_F(SettingsVideoSectionTest, CyclingRowsStoreThroughTheTvSettings) {
  auto& notifier = container->notifier(frame::tvSettingsProvider);
  auto forced = container->read(frame::tvSettingsProvider)
                    .settings.copyWith({.hdrMode = data::HdrPlaybackMode::forceSdr});
  // Stored before show(), so the scene opens on the last of the three HDR values and one press has
  // to wrap.
  blockingWait(notifier.update(forced));
  show();
  EXPECT_FALSE(model->loading());
  EXPECT_EQ(model->hdr(), QStringLiteral("force_sdr"));
  EXPECT_EQ(model->pipelineTitle(), QString::fromUtf8("\u2014"));
  EXPECT_EQ(model->pipelineSubtitle(), QStringLiteral("Porniți un stream pentru detalii live"));

  focusRow("video_hdr");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->hdr() == QStringLiteral("auto"); }));
  EXPECT_EQ(SettingsVideoViewModel::labelOf("hdr", model->hdr()), QStringLiteral("HDR Auto"));
  // Polled apart from the model, which can show the new value before the write is done.
  ASSERT_TRUE(
      waitFor([&] { return storedSettings().hdrMode == data::HdrPlaybackMode::automatic; }));

  // "Software" is the last of three values, so a single Left reaches it only from "Auto", by
  // wrapping backwards.
  focusRow("video_decoder");
  press(Qt::Key_Left);
  ASSERT_TRUE(waitFor([&] {
    return container->read(frame::tvSettingsProvider).settings.decoderMode ==
           data::DecoderMode::software;
  }));
  EXPECT_EQ(model->decoder(), QStringLiteral("software"));

  model->refreshDiagnostics();
  // The expected outcome is no change, which gives waitFor nothing to wait for, so the loop simply
  // runs for a short fixed time.
  spin(50);
  EXPECT_EQ(model->pipelineTitle(), QString::fromUtf8("\u2014"));
}

}  // namespace
