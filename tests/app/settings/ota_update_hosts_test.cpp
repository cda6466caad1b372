#include <memory>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/panel_and_updates_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "settings/app_update_providers.h"
#include "settings/ota_recovery_host_view_model.h"
#include "support/quick/qml_test_util.h"

// The shell's update hosts on an offscreen window over the loopback update server: the recovery
// host decides once after its first frame and shows nothing; the prompt host shows nothing.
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

}  // namespace
