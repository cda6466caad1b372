#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "app/home/home_hero_card_heroes.h"
#include "home/home_hero_continue_card_view_model.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Home
Item {
    HomeHeroContinueCard { objectName: "card"; width: 640 }
}
)";

struct CardScene {
  explicit CardScene(const frame::HomeHeroContinueModel& hero) : scene(kScene, 800, 300) {
    card = scene.root() ? scene.root()->findChild<QQuickItem*>("card") : nullptr;
    if (!card) return;
    model = card->property("model").value<HomeHeroContinueCardViewModel*>();
    model->setModel(hero);
    QMetaObject::invokeMethod(card, "focusEntry");
  }
  QmlScene scene;
  QQuickItem* card = nullptr;
  HomeHeroContinueCardViewModel* model = nullptr;
};

TEST(HomeHeroContinueCard, ArrowsMoveAlongTheButtonsAndTheRestLeavesTheCard) {
  auto hero = home::test::seriesHero();
  hero.posterUrl = " ";  // no server here: the placeholder box
  CardScene s(hero);
  ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
  auto& window = s.scene.window();
  QSignalSpy up(s.card, SIGNAL(focusUpRequested()));
  QSignalSpy down(s.card, SIGNAL(focusDownRequested()));
  QSignalSpy favorite(s.card, SIGNAL(favoriteRequested()));
  QSignalSpy seasons(s.card, SIGNAL(seasonsRequested()));
  QSignalSpy continued(s.card, SIGNAL(continueRequested()));

  struct Step {
    int key;
    const char* focus;
  };
  const Step steps[] = {
      {Qt::Key_Left, "hero_continue_btn"},   {Qt::Key_Right, "hero_details_btn"},
      {Qt::Key_Right, "hero_seasons_btn"},   {Qt::Key_Right, "hero_seasons_btn"},
      {Qt::Key_Up, "hero_seasons_btn"},      {Qt::Key_Down, "hero_seasons_btn"},
      {Qt::Key_Menu, "hero_seasons_btn"},    {Qt::Key_Return, "hero_seasons_btn"},
      {Qt::Key_Left, "hero_details_btn"},    {Qt::Key_Left, "hero_continue_btn"},
      {Qt::Key_Return, "hero_continue_btn"}, {Qt::Key_5, "hero_continue_btn"},
  };
  for (const auto& step : steps) {
    pressKey(window, step.key);
    EXPECT_EQ(activeFocusName(window).toStdString(), step.focus) << step.key;
  }
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(favorite.count(), 1);
  EXPECT_EQ(seasons.count(), 1);
  EXPECT_EQ(continued.count(), 1);
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

TEST(HomeHeroContinueCard, AMovieHasNoSeasonsButtonAndBackIsLeftToTheShell) {
  CardScene s(home::test::movieHero());
  ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
  auto& window = s.scene.window();
  EXPECT_EQ(s.card->height(), 168);
  EXPECT_FALSE(s.card->findChild<QQuickItem*>("hero_seasons_btn")->isVisible());
  pressKey(window, Qt::Key_Right);
  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "hero_details_btn");

  // Back is not the card's: no item takes it, so it goes on to the shell around the card.
  for (const int key : {Qt::Key_Escape, Qt::Key_Back}) {
    QKeyEvent back(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &back);
    EXPECT_FALSE(back.isAccepted()) << key;
  }
  EXPECT_EQ(activeFocusName(window), "hero_details_btn");
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

}  // namespace
