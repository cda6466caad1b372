/*
 * Checks the grid in which the interface language is chosen. A table test covers the key rules
 * alone: gridKey takes a cell index and a key and returns either the index to move to or one of
 * three codes. The window tests then load the picker with a focusable row beneath it, send keys,
 * and follow the focus, the view model, the provider and the stored preference. Preferences must
 * be loaded before show(), which builds the scope and the scene on the fixture's container.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "data/local/app_preferences_dao.h"
#include "frame/common/service_scope.h"
#include "frame/settings/app_preferences_provider.h"
#include "settings/ui_language_picker_view_model.h"
#include "support/quick/qml_test_util.h"

// The interface language picker over the preferences of a temporary database, on an offscreen
// window driven by keys.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::UiLanguagePickerViewModel;
using support::blockingWait;

// The twelve cells lie in rows of three, so Left and Right change the index by one and Up and Down
// by three: Down on 8 gives 11, Up on 4 gives 1. Indices and codes share one int, so the codes
// have to lie outside 0 to 11.
TEST(UiLanguagePickerGrid, KeysOnTheCells) {
  constexpr int stay = UiLanguagePickerViewModel::Stay;
  constexpr int ignored = UiLanguagePickerViewModel::Ignored;
  constexpr int choose = UiLanguagePickerViewModel::Choose;
  struct Case {
    int index;
    int key;
    int result;
  };
  // The edges differ. At the sides the answer is Stay, which keeps the focus where it is, as on 2
  // or 11 with Right. At the top and bottom it is Ignored, which lets the focus leave the grid:
  // Down on 10 would need cell 13, past the last one.
  const Case cases[] = {
      {0, Qt::Key_Right, 1},        {2, Qt::Key_Right, stay},    {11, Qt::Key_Right, stay},
      {1, Qt::Key_Left, 0},         {0, Qt::Key_Left, stay},     {9, Qt::Key_Left, stay},
      {8, Qt::Key_Down, 11},        {0, Qt::Key_Down, 3},        {10, Qt::Key_Down, ignored},
      {4, Qt::Key_Up, 1},           {2, Qt::Key_Up, ignored},    {5, Qt::Key_Return, choose},
      {5, Qt::Key_Enter, choose},   {5, Qt::Key_Select, choose}, {5, Qt::Key_Space, choose},
      {5, Qt::Key_Escape, ignored}, {5, Qt::Key_A, ignored},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UiLanguagePickerViewModel::gridKey(c.index, c.key), c.result)
        << "cell " << c.index << " key " << c.key;
  }
}

// The row below the picker gives the focus somewhere to land when the grid ignores Down.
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
  Column {
    width: 960
    UiLanguagePickerSection { objectName: "section"; width: parent.width; services: root.services }
    TvFocusable { objectName: "rowBelow"; width: 300; height: 40; onPressed: {} }
  }
}
)";

class UiLanguagePickerTest : public ::testing::Test, public FrameFixture {
 protected:
  void SetUp() override {
    container = makeContainer();
    // Without this wait the scene could open on preferences that the load then replaces, and the
    // load could be counted as a change.
    blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  }
  // The scene goes first and the container last, since each was built on the next.
  void TearDown() override {
    scene.reset();
    scope.reset();
    container.reset();
  }
  void show() {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 1000, 700,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    auto* section = scene->root()->findChild<QQuickItem*>("section");
    ASSERT_TRUE(section);
    // The section's own model, borrowed: it must not be used after the scene is reset.
    model = section->property("model").value<UiLanguagePickerViewModel*>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2));
  }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // Confirms that the focus arrived, so a wrong landing afterwards can be put down to the key and
  // not to the starting cell.
  void focusCell(int index) {
    auto found =
        tarvio::test::visualItemsNamed(scene->root(), QStringLiteral("ui_lang_%1").arg(index));
    ASSERT_FALSE(found.isEmpty());
    found.first()->forceActiveFocus();
    ASSERT_EQ(focused(), QStringLiteral("ui_lang_%1").arg(index));
  }
  // Asks the database through a separate DAO, so the answer does not depend on what the provider
  // holds in memory.
  QString stored() {
    const auto row = blockingWait(data::AppPreferencesDao(*database).getPreferences());
    return QString::fromUtf8(data::toStored(row.uiLanguage).data());
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  UiLanguagePickerViewModel* model = nullptr;
};

// The grid's edges: Right on "Deutsch" stays, Down on "Norsk" reaches "Русский", Down on
// "Polski" leaves the grid for the row below, Left on "Română" stays in the grid.
TEST_F(UiLanguagePickerTest, TheGridsArrows) {
  show();
  struct Case {
    int from;
    int key;
    const char* lands;
  };
  const Case cases[] = {
      {2, Qt::Key_Right, "ui_lang_2"}, {8, Qt::Key_Down, "ui_lang_11"},
      {10, Qt::Key_Down, "rowBelow"},  {0, Qt::Key_Left, "ui_lang_0"},
      {4, Qt::Key_Up, "ui_lang_1"},    {3, Qt::Key_Right, "ui_lang_4"},
  };
  // Each case sets its own starting cell, so none depends on where the one before it ended.
  for (const auto& c : cases) {
    focusCell(c.from);
    press(c.key);
    EXPECT_EQ(focused(), QString::fromLatin1(c.lands)) << "from " << c.from << " key " << c.key;
  }
  press(Qt::Key_Up);
  EXPECT_TRUE(focused().startsWith(QStringLiteral("ui_lang_"))) << "focus is never trapped below";
}

// OK on "العربية" stores "ar" and the section's texts follow; OK on the current one stores
// nothing.
TEST_F(UiLanguagePickerTest, OkStoresAnotherLanguageOnly) {
  show();
  // A reference to the model's own list and not a copy, so the checks at the end see the flags as
  // they are after the change.
  const auto& cells = *model->languages();
  ASSERT_EQ(cells.count(), 12);
  EXPECT_EQ(cells.at(9).value<settings::UiLanguageCell>().name, QString::fromUtf8("العربية"));
  EXPECT_EQ(cells.at(11).value<settings::UiLanguageCell>().name, QString::fromUtf8("Русский"));
  // The first cell is current although the test has stored nothing, which makes OK on it the case
  // without a change.
  EXPECT_TRUE(cells.at(0).value<settings::UiLanguageCell>().current);
  // Kept as a copy, because the model's heading changes with the language.
  const QString roHeading = model->heading();

  int published = 0;
  // Listening starts once the scene is up, so the count covers only what the key presses cause.
  const auto watching = container->listen(frame::appPreferencesProvider,
                                          [&](const auto&, const auto&) { ++published; });
  focusCell(0);
  press(Qt::Key_Return);
  // No event marks that nothing happened, so the loop runs for a fixed time in which a stray
  // publish would show up.
  spin(100);
  EXPECT_EQ(published, 0) << "the current language is not stored again";

  focusCell(9);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->currentCode() == QStringLiteral("ar"); }));
  // Read once, without polling: the write has to be finished by the time the model reports "ar".
  EXPECT_EQ(stored(), QStringLiteral("ar"));
  EXPECT_EQ(model->heading(), ui::AppStrings(data::AppUiLanguage::arabic).appLanguage());
  // Rules out that both languages share one heading, in which case the check above would pass with
  // no change at all.
  EXPECT_NE(model->heading(), roHeading);
  EXPECT_TRUE(cells.at(9).value<settings::UiLanguageCell>().current);
  // The mark has to move, not just appear: setting it on cell 9 without clearing cell 0 would
  // leave two current languages.
  EXPECT_FALSE(cells.at(0).value<settings::UiLanguageCell>().current);
  // Cells rebuilt on the change could lose the focus, so this also checks that the update leaves
  // the focused one in place.
  EXPECT_EQ(focused(), QStringLiteral("ui_lang_9")) << "the cell keeps the focus";
}

}  // namespace
