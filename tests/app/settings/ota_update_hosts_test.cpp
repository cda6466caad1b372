#include <memory>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/panel_and_updates_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "settings/app_update_providers.h"
#include "settings/ota_recovery_host_view_model.h"
#include "support/quick/qml_test_util.h"

// The shell's update hosts on an offscreen window over the loopback update server: the recovery
// host decides once after its window's next frame (one made outside any window once it is put in
// one) and shows nothing; the prompt host shows nothing.
namespace {

using namespace tarvio;

class OtaUpdateHostsTest : public ::testing::Test, public settings::test::PanelAndUpdatesFixture {
 protected:
  void TearDown() override { hosts.reset(); }

  std::unique_ptr<settings::test::ShownSettingsPage> hosts;
};

TEST_F(OtaUpdateHostsTest, TheRecoveryHostLoadsTheStateOnceAfterItsFirstFrameAndShowsNothing) {
  EXPECT_FALSE(container->read(settings::appUpdateProvider).isLoaded);
  hosts = std::make_unique<settings::test::ShownSettingsPage>(*container, "OtaUpdateHosts");
  ASSERT_TRUE(hosts->problems().empty()) << hosts->problems();
  QQuickItem* recovery = hosts->page()->findChild<QQuickItem*>("otaRecoveryHost");
  ASSERT_TRUE(recovery);
  auto* model = recovery->property("model").value<settings::OtaRecoveryHostViewModel*>();
  ASSERT_TRUE(model);
  ASSERT_TRUE(waitFor([&] { return model->decided(); }));
  EXPECT_TRUE(container->read(settings::appUpdateProvider).isLoaded);
  EXPECT_FALSE(model->offersRecovery()) << "a fresh install has no crash streak";
  EXPECT_FALSE(hosts->page()->isEnabled()) << "the hosts take neither the pointer nor the keys";
  EXPECT_TRUE(hosts->page()->findChild<QQuickItem*>("tvOtaPromptHost"));
  // Nothing is shown: the hosts draw nothing of their own, the prompt host holds nothing.
  QQuickItem* prompt = hosts->page()->findChild<QQuickItem*>("tvOtaPromptHost");
  EXPECT_TRUE(prompt->childItems().isEmpty());
  for (QQuickItem* item : {recovery, prompt}) {
    EXPECT_FALSE(item->flags() & QQuickItem::ItemHasContents) << item->objectName().toStdString();
  }
}

// The host binds its window: made outside any, it waits; put in the scene, it decides after the
// window's next frame.
TEST_F(OtaUpdateHostsTest, ARecoveryHostMadeOutsideAWindowDecidesOnceItIsInOne) {
  frame::ServiceScope scope(*container);
  tarvio::test::QmlScene scene(R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Settings 1.0
Item {
  property Component maker: Component { OtaRecoveryHost {} }
}
)",
                               640, 360);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  auto* component = scene.root()->property("maker").value<QQmlComponent*>();
  ASSERT_TRUE(component);
  std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem*>(
      component->createWithInitialProperties(frame::test::servicesOf(scope))));
  ASSERT_TRUE(host) << component->errorString().toStdString();
  auto* model = host->property("model").value<settings::OtaRecoveryHostViewModel*>();
  ASSERT_TRUE(model);

  ASSERT_TRUE(tarvio::test::waitForFrames(scene.window(), 3));
  EXPECT_EQ(model->window(), nullptr);
  EXPECT_FALSE(model->decided());
  EXPECT_FALSE(container->read(settings::appUpdateProvider).isLoaded) << "no window, no load";

  host->setParentItem(scene.root());
  EXPECT_EQ(model->window(), &scene.window());
  ASSERT_TRUE(waitFor([&] { return model->decided(); }));
  EXPECT_TRUE(container->read(settings::appUpdateProvider).isLoaded);
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace
