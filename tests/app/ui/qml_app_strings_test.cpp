/*
 * Binds QML texts to the shared AppStrings object and checks that a change of language reaches
 * them within a frame, and how that object reads a language code. The expected texts come from the
 * translation table, so QML and the table must agree key by key. The strings object is one
 * instance for the whole process, so the fixture sets it to Romanian before and after each test.
 */
#include "ui/qml_app_strings.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include "support/quick/qml_test_util.h"
#include "ui/strings/app_ui_translations.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;

// A scene with one Text bound to each key of the table, as screens bind them. A call is no
// dependency of a binding: a built text names languageCode to follow the language.
QByteArray everyKeyScene() {
  QByteArray qml =
      "import QtQuick 2.15\nimport Tarvio.Ui 1.0\nItem {\n"
      "  property bool rightToLeft: AppStrings.layoutDirection === Qt.RightToLeft\n"
      "  property string built: AppStrings.languageCode && "
      "AppStrings.sportHubLiveChannelsCount(1)\n";
  for (const QString& key : AppUiTranslations::keys()) {
    // The key serves twice: as the property read from AppStrings and as the objectName by which
    // the test finds the Text again.
    qml +=
        "  Text { objectName: \"" + key.toUtf8() + "\"; text: AppStrings." + key.toUtf8() + " }\n";
  }
  return qml + "}\n";
}

class QmlAppStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { QmlAppStrings::instance()->setLanguage(AppUiLanguage::romanian); }
  void TearDown() override { QmlAppStrings::instance()->setLanguage(AppUiLanguage::romanian); }
};

TEST_F(QmlAppStringsTest, LanguageChangeUpdatesEveryBoundTextOnTheNextFrame) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(everyKeyScene(), QUrl(QStringLiteral("qrc:/every_key.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto window = test::makeBlackWindow(640, 480);
  // This gives a visual parent only, which puts the scene into the window; the unique_ptr still
  // owns the root.
  qobject_cast<QQuickItem*>(root.get())->setParentItem(window->contentItem());
  ASSERT_TRUE(test::waitForFrames(*window, 1));

  // ASSERT_NE returns from this lambda only: a missing Text ends the loop, but the test goes on.
  const auto expectEveryText = [&](const char16_t* code) {
    for (const QString& key : AppUiTranslations::keys()) {
      auto* text = root->findChild<QObject*>(key);
      ASSERT_NE(text, nullptr) << key.toStdString();
      EXPECT_EQ(text->property("text").toString(), AppUiTranslations::t(code, key))
          << key.toStdString();
    }
  };
  expectEveryText(u"ro");
  EXPECT_FALSE(root->property("rightToLeft").toBool());

  QmlAppStrings::instance()->setLanguageCode(QStringLiteral("de"));
  ASSERT_TRUE(test::waitForFrames(*window, 1));
  expectEveryText(u"de");
  EXPECT_EQ(root->property("built").toString(), QStringLiteral("📺 1 Sender verfügbar"));

  QmlAppStrings::instance()->setLanguageCode(QStringLiteral("ar"));
  ASSERT_TRUE(test::waitForFrames(*window, 1));
  expectEveryText(u"ar");
  EXPECT_TRUE(root->property("rightToLeft").toBool());
  EXPECT_EQ(QmlAppStrings::instance()->layoutDirection(), Qt::RightToLeft);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST_F(QmlAppStringsTest, LanguageCodeReadsLikeTheStoredPreference) {
  QmlAppStrings* strings = QmlAppStrings::instance();
  int changes = 0;
  QObject::connect(strings, &QmlAppStrings::languageChanged, [&] { ++changes; });
  // Blanks and case do not count: " PT " is read as pt, so the next call changes nothing.
  strings->setLanguageCode(QStringLiteral(" PT "));
  EXPECT_EQ(strings->languageCode(), QStringLiteral("pt"));
  strings->setLanguageCode(QStringLiteral("pt"));
  EXPECT_EQ(changes, 1) << "the same language again changes nothing";
  // An unknown code means Romanian here, while the table's own lookup answers one in English.
  strings->setLanguageCode(QStringLiteral("xx"));
  EXPECT_EQ(strings->languageCode(), QStringLiteral("ro"));
  EXPECT_TRUE(strings->isRo());
  EXPECT_EQ(strings->layoutDirection(), Qt::LeftToRight);
  // The connected lambda writes to a local variable and the strings object outlives the test, so
  // the connection must not stay behind for a later language change.
  strings->disconnect();
}

}  // namespace
}  // namespace tarvio::ui
