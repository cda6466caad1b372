/*
 * Checks how the app object turns stored preferences, the platform palette and the device
 * diagnostics into what the interface reads: theme, locale, title and TV flag. Two plain tests
 * cover the rules for the theme and the picture area. The others build a TarvioApp over a provider
 * container, change an input and compare its getters and signal counts. The palette and the
 * default locale belong to the whole process, so the fixture's destructor sets them again for the
 * next test.
 */
#include "frame/window/tarvio_app.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "app/frame/frame_test_fixture.h"
#include "frame/device/device_info_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/aspect_ratio_mode_layout.h"
#include "frame/settings/theme_rules.h"
#include "support/coro/wakeup.h"
#include "support/router/router.h"
#include "ui/qml_app_strings.h"
#include "ui/ui_preferences.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::AppThemeId;
using data::AppThemeMode;
using frame::test::FrameFixture;

namespace {

// Sets only the window colour, one clearly dark or one clearly light. Pending events are handled
// before it returns, so a caller can compare the shown theme on its next line.
void setPlatformDark(bool dark) {
  QPalette palette;
  palette.setColor(QPalette::Window, dark ? QColor("#202020") : QColor("#f0f0f0"));
  QGuiApplication::setPalette(palette);
  QCoreApplication::processEvents();
}

TEST(ThemeRules, ThePairAndTheShownTheme) {
  struct Case {
    AppThemeId chosen;
    AppThemeMode mode;
    bool platformDark;
    AppThemeId shown;
  };
  // A chosen theme is shown as it is when its brightness fits the wanted one, otherwise the
  // premium theme of the other brightness stands in. Explicit modes ignore the platform: lightBlue
  // in dark mode gives darkPremium on a light platform. In system mode the platform decides, so
  // amoledBlack stays on a dark one and becomes lightPremium on a light one.
  const std::vector<Case> cases = {
      {AppThemeId::lightBlue, AppThemeMode::dark, false, AppThemeId::darkPremium},
      {AppThemeId::lightBlue, AppThemeMode::light, true, AppThemeId::lightBlue},
      {AppThemeId::darkPurple, AppThemeMode::light, true, AppThemeId::lightPremium},
      {AppThemeId::darkPurple, AppThemeMode::dark, false, AppThemeId::darkPurple},
      {AppThemeId::amoledBlack, AppThemeMode::system, true, AppThemeId::amoledBlack},
      {AppThemeId::amoledBlack, AppThemeMode::system, false, AppThemeId::lightPremium},
      {AppThemeId::lightPremium, AppThemeMode::system, true, AppThemeId::darkPremium},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThemeRules::shown(c.chosen, c.mode, c.platformDark), c.shown)
        << static_cast<int>(c.chosen) << " " << static_cast<int>(c.mode);
  }
}

TEST(AspectRatioModeLayout, FourThreeInFullHdIsCentredAndZoomFills) {
  const QRectF area(0, 0, 1920, 1080);
  // The full height of 1080 allows a width of 1080 * 4 / 3 = 1440, and the 480 left over are split
  // into 240 on each side.
  EXPECT_EQ(aspectRatioModeLayout(data::AspectRatioMode::ratio4x3, area),
            QRectF(240, 0, 1440, 1080));
  EXPECT_EQ(aspectRatioModeLayout(data::AspectRatioMode::zoom, area), area);
  // Here the width is the limit: 1000 * 9 / 16 = 562.5, and half of the remaining 437.5 is 218.75.
  // The result keeps its fractions.
  EXPECT_EQ(aspectRatioModeLayout(data::AspectRatioMode::ratio16x9, QRectF(0, 0, 1000, 1000)),
            QRectF(0, 218.75, 1000, 562.5));
}

class TarvioAppTest : public ::testing::Test, public FrameFixture {
 protected:
  TarvioAppTest() {
    container = std::make_unique<support::state::ProviderContainer>(
        overrides({homeOnceFlagProvider.overrideWithValue(&homeOnce)}));
  }
  ~TarvioAppTest() override {
    setPlatformDark(true);
    QLocale::setDefault(QLocale::c());  // the app set it for its UI language
  }
  // Changes three fields of the current preferences and writes the whole record back, so the other
  // fields keep their values. A call without a language stores Romanian, even if another one was
  // set before.
  void prefer(AppThemeId theme, AppThemeMode mode,
              data::AppUiLanguage language = data::AppUiLanguage::romanian) {
    auto p = container->read(appPreferencesProvider).preferences;
    p.appTheme = theme;
    p.themeMode = mode;
    p.uiLanguage = language;
    support::blockingWait(container->notifier(appPreferencesProvider).update(p));
  }
  // Handed to the container by address, so it is declared before the container and outlives it.
  bool homeOnce = true;
  std::unique_ptr<support::state::ProviderContainer> container;
};

TEST_F(TarvioAppTest, TheTvFlagFollowsTheDeviceDiagnostics) {
  // Holds the diagnostics back until notify(), so the test can see the app while the device is
  // still unknown and the flag reads false.
  auto arrive = std::make_shared<support::Wakeup>();
  support::state::ProviderContainer c(overrides({
      homeOnceFlagProvider.overrideWithValue(&homeOnce),
      deviceDiagnosticsProvider.overrideWith(
          [arrive](support::state::Ref&) -> QCoro::Task<DeviceDiagnosticsInfo> {
            // The captures of a lambda coroutine live in the lambda object, not in the coroutine's
            // frame. The local copy keeps the wakeup alive across the suspension.
            auto wait = arrive;
            co_await *wait;
            co_return DeviceDiagnosticsInfo{.isTvDevice = true};
          }),
  }));
  TarvioApp app(c, nullptr, {});
  int changes = 0;
  QObject::connect(&app, &TarvioApp::deviceChanged, [&] { ++changes; });
  EXPECT_FALSE(app.tvDevice());
  arrive->notify();
  EXPECT_TRUE(waitFor([&] { return app.tvDevice(); }));
  EXPECT_EQ(changes, 1);
}

TEST_F(TarvioAppTest, SystemModeFollowsThePlatformBrightness) {
  setPlatformDark(true);
  TarvioApp app(*container, nullptr, {});
  prefer(AppThemeId::darkBlue, AppThemeMode::system);
  EXPECT_EQ(app.shownTheme(), AppThemeId::darkBlue);
  int changes = 0;
  QObject::connect(&app, &TarvioApp::themeChanged, [&] { ++changes; });
  setPlatformDark(false);
  EXPECT_EQ(app.shownTheme(), AppThemeId::lightPremium);
  EXPECT_EQ(app.themeId().toStdString(), "light_premium");
  setPlatformDark(true);
  EXPECT_EQ(app.shownTheme(), AppThemeId::darkBlue);
  // The counter was connected after prefer(), so it holds just the two palette switches, to light
  // and back to dark.
  EXPECT_EQ(changes, 2);
  prefer(AppThemeId::lightBlue, AppThemeMode::dark);
  EXPECT_EQ(app.shownTheme(), AppThemeId::darkPremium);
  // The light half of the pair is still the chosen theme, although dark mode shows darkPremium.
  EXPECT_EQ(app.lightThemeId().toStdString(), "light_blue");
  EXPECT_EQ(app.themeAnimationMs(), 200);
  EXPECT_EQ(app.title(), "Tarvio Pro");
}

TEST_F(TarvioAppTest, TheSharedControlsFollowTheStoredFocusRingAndFastScroll) {
  auto* controls = ui::UiPreferences::instance();
  TarvioApp app(*container, nullptr, {});
  // Building the app must already bring the controls in line with the stored values; the loop
  // below covers later changes.
  const auto stored = container->read(appPreferencesProvider).preferences;
  EXPECT_EQ(controls->focusHighlight(), stored.focusHighlight);
  EXPECT_EQ(controls->fastScrollEnabled(), stored.fastScrollEnabled);
  struct Case {
    data::FocusHighlight highlight;
    bool fastScroll;
  };
  // Neighbouring cases differ in both fields, so a value left over from the step before would
  // fail.
  for (const Case c :
       {Case{data::FocusHighlight::extraStrong, false}, Case{data::FocusHighlight::strong, true},
        Case{data::FocusHighlight::normal, false}}) {
    auto p = container->read(appPreferencesProvider).preferences;
    p.focusHighlight = c.highlight;
    p.fastScrollEnabled = c.fastScroll;
    support::blockingWait(container->notifier(appPreferencesProvider).update(p));
    EXPECT_EQ(controls->focusHighlight(), c.highlight);
    EXPECT_EQ(controls->fastScrollEnabled(), c.fastScroll);
  }
}

TEST_F(TarvioAppTest, ALanguageChangeKeepsTheRouterAndItsLocation) {
  TarvioApp app(*container, nullptr, {});
  EXPECT_EQ(app.localeName(), "ro");
  container->notifier(authProvider).abortBootstrap("x");
  ASSERT_EQ(app.location(), "/login");
  const auto router = app.router();
  int locales = 0;
  QObject::connect(&app, &TarvioApp::localeChanged, [&] { ++locales; });
  prefer(AppThemeId::darkPremium, AppThemeMode::dark, data::AppUiLanguage::norwegian);
  EXPECT_EQ(app.localeName(), "no");
  EXPECT_EQ(QLocale().name().left(2), "nb");  // Qt names Norwegian Bokmål so
  EXPECT_EQ(ui::QmlAppStrings::instance()->languageCode(), QStringLiteral("no"));
  EXPECT_EQ(locales, 1);
  EXPECT_EQ(app.location(), "/login");
  // The same router as before the change: a rebuilt one would not compare equal to it.
  EXPECT_EQ(container->read(appRouterProvider), router);
  EXPECT_EQ(TarvioApp::localeOf(data::AppUiLanguage::arabic), "ar");
}

}  // namespace
