#include <memory>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "frame/startup/boot_sound_provider.h"
#include "frame/startup/boot_sound_service.h"
#include "frame/startup/startup_providers.h"
#include "shell/splash_view_model.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using shell::SplashViewModel;

namespace {

class SplashScreenTest : public ::testing::Test, public shell::test::ShellFixture {};

// The splash takes no input: keys move no focus and start nothing, and it shows the stage.
TEST_F(SplashScreenTest, KeysChangeNothingAndTheStatusShows) {
  auto c = makeContainer();
  bool booted = false;
  SplashViewModel model(
      *c, [&booted](support::state::ProviderContainer&, std::function<void()>) { booted = true; });
  auto* page = showPage("qrc:/Tarvio/Shell/SplashScreen.qml",
                        {{"model", QVariant::fromValue(&model)}}, 1280, 720);
  ASSERT_NE(page, nullptr) << loadError.toStdString();
  ASSERT_TRUE(waitFor([&] { return booted; }));  // started after the first frame

  QQuickItem* before = window.activeFocusItem();
  const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return,
                          Qt::Key_Escape, Qt::Key_Back,  Qt::Key_1,  Qt::Key_5,    Qt::Key_9};
  for (Qt::Key key : keys) QTest::keyClick(&window, key);
  EXPECT_EQ(window.activeFocusItem(), before);
  EXPECT_FALSE(model.exiting());
  EXPECT_FALSE(c->read(frame::splashExitReadyProvider));

  auto* status = page->findChild<QQuickItem*>("splashStatus");
  ASSERT_NE(status, nullptr);
  // The progress panel shows its label in capitals.
  EXPECT_EQ(status->property("text").toString().toStdString(), "SE ÎNCARCĂ CONȚINUTUL…");
  EXPECT_TRUE(page->findChild<QQuickItem*>("splashProgress")->isVisible());
  EXPECT_FALSE(page->findChild<QQuickItem*>("splashError")->isVisible());
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The boot and its sounds (which open libmpv) wait for a drawn frame of the page's window, so the
// first frame waits for neither: nothing while the page is in no window, the boot and one sound
// session once it is in one.
TEST_F(SplashScreenTest, TheBootAndItsSoundsWaitForAFrameOfThePagesWindow) {
  int sessions = 0;
  using Sound = frame::BootSoundService::Sound;
  auto c = std::make_unique<support::state::ProviderContainer>(
      overrides({frame::bootSoundServiceProvider.overrideWith([&sessions](support::state::Ref&) {
        // Without players a session only prepares for them: that is what is counted.
        return std::make_shared<frame::BootSoundService>(frame::BootSoundService::Environment{
            .makePlayer = [](Sound) -> std::unique_ptr<frame::BootSoundPlayer> { return nullptr; },
            .wait = {},
            .prepare = [&sessions]() -> QCoro::Task<void> {
              ++sessions;
              co_return;
            }});
      })}));
  bool booted = false;
  SplashViewModel model(
      *c, [&booted](support::state::ProviderContainer&, std::function<void()>) { booted = true; });
  engine = tarvio::test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Tarvio/Shell/SplashScreen.qml")));
  page.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
  auto* item = qobject_cast<QQuickItem*>(page.get());
  ASSERT_NE(item, nullptr) << component.errorString().toStdString();
  window.resize(640, 360);
  window.show();
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 3));
  EXPECT_FALSE(booted) << "the page is in no window yet";
  EXPECT_EQ(sessions, 0);
  EXPECT_EQ(model.window(), nullptr);

  item->setParentItem(window.contentItem());
  EXPECT_EQ(model.window(), &window);
  EXPECT_FALSE(booted) << "the boot waits for the window's next frame";
  EXPECT_TRUE(waitFor([&] { return booted && sessions == 1; }));
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A window that shows no frame (hidden at start) boots all the same, a second later.
TEST_F(SplashScreenTest, AWindowThatDrawsNothingStillBoots) {
  bool booted = false;
  auto c = std::make_unique<support::state::ProviderContainer>(overrides({}));
  SplashViewModel model(
      *c, [&booted](support::state::ProviderContainer&, std::function<void()>) { booted = true; });
  engine = tarvio::test::makeQmlEngine();
  QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Tarvio/Shell/SplashScreen.qml")));
  page.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
  auto* item = qobject_cast<QQuickItem*>(page.get());
  ASSERT_NE(item, nullptr) << component.errorString().toStdString();
  item->setParentItem(window.contentItem());  // never shown
  EXPECT_FALSE(booted);
  EXPECT_TRUE(waitFor([&] { return booted; }));
}

}  // namespace
