#include "shell/splash_view_model.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

using namespace tarvio;
using frame::StartupBootStage;
using frame::StartupProgressNotifier;
using frame::StartupProgressState;
using shell::SplashViewModel;

namespace {

// A progress bar the test sets to an exact value.
class PinnedProgress : public StartupProgressNotifier {
 public:
  using StartupProgressNotifier::StartupProgressNotifier;
  void pin(double progress, StartupBootStage stage = StartupBootStage::finalizing) {
    setState({progress, progress, stage});
  }
};

class SplashViewModelTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  SplashViewModelTest() {
    container = std::make_unique<support::state::ProviderContainer>(overrides({
        frame::clockProvider.overrideWithValue(&clock),
        frame::startupProgressProvider.overrideWith(
            [this](support::state::Ref&) { return std::make_unique<PinnedProgress>(clock); }),
    }));
  }
  PinnedProgress& bar() {
    return static_cast<PinnedProgress&>(container->notifier(frame::startupProgressProvider));
  }
  bool gate() { return container->read(frame::splashExitReadyProvider); }
  void setCacheReady() { container->notifier(frame::contentCacheReadyProvider).set(true); }
  // A boot the test ends itself.
  SplashViewModel::Boot heldBoot() {
    return [this](support::state::ProviderContainer&, std::function<void()> done) {
      bootDone = std::move(done);
    };
  }
  void at(std::int64_t ms, SplashViewModel& model) {
    clock.set(kStart + ms);
    model.poll();
  }
  void signIn() {
    ASSERT_TRUE(support::blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
  }

  static constexpr std::int64_t kStart = 1'000'000;
  support::ManualClock clock{kStart};
  std::unique_ptr<support::state::ProviderContainer> container;
  std::function<void()> bootDone;
};

TEST_F(SplashViewModelTest, LeavesFourSecondsAfterShowingThenOpensTheGate392MsLater) {
  SplashViewModel model(*container, heldBoot());
  model.start();
  ASSERT_TRUE(bootDone);
  EXPECT_TRUE(model.booting());
  clock.set(kStart + 1500);
  frame::markContentCacheReady(*container);
  bootDone();
  EXPECT_FALSE(model.booting());
  at(3999, model);
  EXPECT_FALSE(model.exiting());
  at(4000, model);
  EXPECT_TRUE(model.exiting());
  at(4000 + 363, model);
  EXPECT_LT(model.exitProgress(), 1.0);
  at(4000 + 364, model);  // the 14th step, then one more 28 ms wait
  EXPECT_DOUBLE_EQ(model.exitProgress(), 1.0);
  at(4000 + 391, model);
  EXPECT_FALSE(gate());
  at(4000 + 392, model);
  EXPECT_TRUE(gate());
}

// Which progress values leave once the cache is ready and 4 s have passed.
TEST_F(SplashViewModelTest, ExitRulesByProgressAndCache) {
  struct Case {
    double progress;
    bool cacheReady;
    bool exits;
  };
  const Case cases[] = {
      {1.0, true, true},  {0.99, true, true},  {0.96, true, false},
      {0.5, true, false}, {1.0, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.progress);
    clock.set(kStart);
    container->notifier(frame::contentCacheReadyProvider).set(false);
    bar().pin(0);
    SplashViewModel model(*container, heldBoot());
    model.start();
    if (row.cacheReady) setCacheReady();
    clock.set(kStart + 5000);
    bar().pin(row.progress);
    EXPECT_EQ(model.exiting(), row.exits);
    at(20000, model);  // well past every re-check
    EXPECT_EQ(model.exiting(), row.exits);
  }
}

TEST_F(SplashViewModelTest, BelowTheEndTheRecheckComesFourSecondsAfterTheLastTick) {
  SplashViewModel model(*container, heldBoot());
  model.start();
  setCacheReady();
  clock.set(kStart + 5000);
  bar().pin(0.96);
  clock.set(kStart + 7000);
  bar().pin(0.97);
  at(10999, model);
  EXPECT_FALSE(model.exiting());
  at(11000, model);  // the re-check finds it below 0.99 and does nothing
  EXPECT_FALSE(model.exiting());
  clock.set(kStart + 12000);
  bar().pin(0.99);  // a tick reaching the end leaves at once
  EXPECT_TRUE(model.exiting());
}

TEST_F(SplashViewModelTest, AHangingBootOfASignedInUserOpensTheContentGateAt62Seconds) {
  signIn();
  SplashViewModel model(*container, heldBoot());
  model.start();
  EXPECT_EQ(model.statusLabel().toStdString(), "Se încarcă conținutul…");
  at(61999, model);
  EXPECT_FALSE(container->read(frame::contentCacheReadyProvider));
  at(62000, model);
  EXPECT_TRUE(container->read(frame::contentCacheReadyProvider));
  EXPECT_EQ(model.statusLabel().toStdString(), "Finalizare…");
  EXPECT_TRUE(model.exiting());
  at(62000 + 392, model);
  EXPECT_TRUE(gate());
}

TEST_F(SplashViewModelTest, TheWatchdogLeavesASignedOutUserAlone) {
  SplashViewModel model(*container, heldBoot());
  model.start();
  at(70000, model);
  EXPECT_FALSE(container->read(frame::contentCacheReadyProvider));
  EXPECT_FALSE(model.exiting());
}

TEST_F(SplashViewModelTest, ASignInErrorReplacesTheProgressPanel) {
  SplashViewModel model(*container, heldBoot());
  EXPECT_TRUE(model.showProgress());  // the session is not known yet
  container->notifier(frame::authProvider).abortBootstrap("Server unreachable");
  EXPECT_FALSE(model.showProgress());
  EXPECT_EQ(model.errorText().toStdString(), "Server unreachable");
}

TEST_F(SplashViewModelTest, RemovedMidExitTheGateStaysUnset) {
  auto model = std::make_unique<SplashViewModel>(*container, heldBoot());
  model->start();
  frame::markContentCacheReady(*container);
  at(4000, *model);
  ASSERT_TRUE(model->exiting());
  at(4200, *model);
  model.reset();
  bootDone();  // a boot returning after the page went touches nothing
  clock.set(kStart + 5000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(gate());
}

// The first frame labels the panel with the current stage, in the UI language.
TEST_F(SplashViewModelTest, StageLabelsInTheUiLanguage) {
  struct Case {
    data::AppUiLanguage language;
    StartupBootStage stage;
    const char* label;
  };
  const Case cases[] = {
      {data::AppUiLanguage::romanian, StartupBootStage::connectingServers,
       "Autentificare și conectare…"},
      {data::AppUiLanguage::romanian, StartupBootStage::loadingSeries, "Pregătire seriale…"},
      {data::AppUiLanguage::english, StartupBootStage::loadingLive, "Syncing Live TV…"},
      {data::AppUiLanguage::german, StartupBootStage::finalizing, "Abschluss…"},
  };
  SplashViewModel model(*container, heldBoot());
  for (const auto& row : cases) {
    support::blockingWait(
        container->notifier(frame::appPreferencesProvider).setUiLanguage(row.language));
    bar().pin(0, row.stage);
    EXPECT_EQ(model.statusLabel().toStdString(), row.label);
  }
  EXPECT_EQ(model.tagline().toStdString(), "TEMPO. STABILITÄT. QUALITÄT.");
}

// The least boot: a signed-in user's content gate opens, the splash leaves and the gate lets the
// router go on.
TEST_F(SplashViewModelTest, TheLeastBootOfASignedInUserEndsWithTheGateOpen) {
  signIn();
  SplashViewModel model(*container, SplashViewModel::leastBoot());
  model.start();
  EXPECT_FALSE(model.booting());
  EXPECT_TRUE(container->read(frame::contentCacheReadyProvider));
  at(4000, model);
  at(4392, model);
  EXPECT_TRUE(gate());
}

}  // namespace

namespace {

// A session that settles signed out after the boot began ends the boot without opening the
// content gate: the splash stays and the router sends the user to sign in.
TEST_F(SplashViewModelTest, TheLeastBootOfASignedOutUserEndsWithTheGateShut) {
  SplashViewModel model(*container, SplashViewModel::leastBoot());
  model.start();
  EXPECT_TRUE(model.booting());
  container->notifier(frame::authProvider).abortBootstrap("no stored session");
  EXPECT_FALSE(model.booting());
  QCoreApplication::processEvents();  // the boot's listener goes after its call
  at(10000, model);
  EXPECT_FALSE(container->read(frame::contentCacheReadyProvider));
  EXPECT_FALSE(model.exiting());
  EXPECT_FALSE(gate());
}

}  // namespace
