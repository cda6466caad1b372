// The shell's labels in every interface language, measured with the font and width their own
// widgets give them: a label is neither cut nor broken inside a word, nor runs into its
// neighbour.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "shell/main_shell_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using data::AppUiLanguage;
using data::kAppUiLanguages;
using tarvio::test::visualItemsNamed;

namespace {

std::string describe(AppUiLanguage language, const QQuickItem* label) {
  return std::string(data::toStored(language)) + " \"" +
         label->property("text").toString().toStdString() + "\"";
}

// The widest word of the label at its own font, against its width.
double widestWord(const QQuickItem* label) {
  const QFontMetricsF metrics(label->property("font").value<QFont>());
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  double widest = 0;
  for (const QString& word : label->property("text").toString().split(blanks, Qt::SkipEmptyParts)) {
    widest = std::max(widest, metrics.horizontalAdvance(word));
  }
  return widest;
}

class ShellLabelsFitTest : public ::testing::Test, public shell::test::ShellFixture {
 protected:
  ShellLabelsFitTest() : container(makeContainer()) {}
  // The page's own view models read the container: the page goes first.
  ~ShellLabelsFitTest() override { closePage(); }
  void SetUp() override {
    ASSERT_TRUE(enterShell(*container));
    container->read(frame::appRouterProvider)->go("/home");
  }
  void speak(AppUiLanguage language) {
    support::blockingWait(
        container->notifier(frame::appPreferencesProvider).setUiLanguage(language));
  }
  std::unique_ptr<support::state::ProviderContainer> container;
};

// The four badges at their widest, all done (semi-bold).
TEST_F(ShellLabelsFitTest, TheBootBadgesInEveryLanguage) {
  auto* panel =
      showPage("qrc:/Tarvio/Shell/PremiumBootProgressPanel.qml", {{"progress", 1.0}}, 640, 200);
  ASSERT_NE(panel, nullptr) << loadError.toStdString();
  for (AppUiLanguage language : kAppUiLanguages) {
    const ui::AppStrings s(language);
    panel->setProperty("sectionLabels", QStringList{s.bootSectionAuth(), s.bootSectionLiveTv(),
                                                    s.bootSectionMovies(), s.bootSectionSeries()});
    const auto labels = visualItemsNamed(panel, QStringLiteral("bootSectionLabel"));
    ASSERT_EQ(labels.size(), 4);
    for (const QQuickItem* label : labels) {
      SCOPED_TRACE(describe(language, label));
      EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::DemiBold);
      EXPECT_FALSE(label->property("truncated").toBool());
      EXPECT_LE(label->implicitWidth(), label->width());
    }
  }
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The six tabs of the narrowest layout below the rail's, each label inside its own tab.
TEST_F(ShellLabelsFitTest, TheBottomTabsInEveryLanguage) {
  for (AppUiLanguage language : kAppUiLanguages) {
    speak(language);
    shell::MainShellViewModel model(*container);
    auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                           {{"model", QVariant::fromValue(&model)}}, 719, 600);
    ASSERT_NE(shell, nullptr) << loadError.toStdString();
    ASSERT_FALSE(model.wide());
    const auto labels = visualItemsNamed(shell, QStringLiteral("bottomTabLabel"));
    ASSERT_EQ(labels.size(), 6);
    for (const QQuickItem* label : labels) {
      SCOPED_TRACE(describe(language, label));
      const QQuickItem* tab = label->parentItem()->parentItem();
      EXPECT_LE(tab->width(), 120);
      EXPECT_FALSE(label->property("truncated").toBool());
      EXPECT_LE(label->implicitWidth(), label->width());
      EXPECT_LE(label->width(), tab->width());
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    closePage();
  }
}

// Every entry of the extended rail while it has the focus (semi-bold), the exit entry too: at
// most two lines, no word split between them.
TEST_F(ShellLabelsFitTest, TheRailEntriesInEveryLanguage) {
  for (AppUiLanguage language : kAppUiLanguages) {
    speak(language);
    shell::MainShellViewModel model(*container);
    model.setOfflineDownloadsEnabled(true);  // with the downloads entry
    auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                           {{"model", QVariant::fromValue(&model)}}, 1280, 1400);
    ASSERT_NE(shell, nullptr) << loadError.toStdString();
    ASSERT_TRUE(model.extended());
    const auto tabs = model.currentTabs();
    ASSERT_EQ(tabs.size(), 15u);
    QTest::keyClick(&window, Qt::Key_F1);
    for (std::size_t i = 0; i <= tabs.size(); ++i) {
      if (i > 0) QTest::keyClick(&window, Qt::Key_Down);
      const QString name =
          i < tabs.size() ? QStringLiteral("rail_%1").arg(i) : QStringLiteral("rail_exit");
      const auto entries = visualItemsNamed(shell, name);
      ASSERT_EQ(entries.size(), 1) << name.toStdString();
      const auto labels = visualItemsNamed(entries[0], QStringLiteral("railLabel"));
      ASSERT_EQ(labels.size(), 1) << name.toStdString();
      const QQuickItem* label = labels[0];
      SCOPED_TRACE(describe(language, label));
      EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::DemiBold);
      EXPECT_FALSE(label->property("truncated").toBool());
      EXPECT_LE(label->property("lineCount").toInt(), 2);
      EXPECT_LE(widestWord(label), label->width());
      EXPECT_GE(label->property("font").value<QFont>().pixelSize(), 11);
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    closePage();
  }
}

}  // namespace
