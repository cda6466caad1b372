/*
 * Drives the continue card in a QML window with key presses and checks where focus goes, which
 * signals fire and what changes in the program's state. Each test makes a container first and a
 * scene over it second, so the scene is destroyed before the state it uses. The card then gets its
 * hero and focus, and the keys follow. The simple tests run with no one signed in, while those
 * about actions and favourites sign in first and read the router, the playback session or the
 * favourite ids afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>

#include "app/frame/frame_test_fixture.h"
#include "app/home/home_hero_card_heroes.h"
#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "home/home_hero_continue_card_view_model.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"

using namespace tarvio;
using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

// The card reads its services through the root's property, so the same text serves a scene over
// any container.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
Item {
    id: root
    property ServiceScope services
    HomeHeroContinueCard { objectName: "card"; services: root.services; width: 640 }
}
)";

// The program's state over a temporary database and the loopback panel, no one signed in.
struct Program {
  // A destructor's body runs before the members are destroyed, so pending events are handled while
  // the scope, the container and the fixture still exist.
  ~Program() { frame::test::FrameFixture::spin(200); }
  // The order of these members matters: the container is made from the fixture and the scope
  // refers to the container. They are destroyed in the reverse order.
  frame::test::FrameFixture f;
  std::unique_ptr<support::state::ProviderContainer> c = f.makeContainer();
  frame::ServiceScope scope{*c};
};

// One card in its own window, given its hero and focused on its entry button, ready for keys.
struct CardScene {
  // A constructor cannot use ASSERT, so a scene that failed to load leaves card and model null and
  // returns early. Each test checks card before it goes on.
  CardScene(const frame::HomeHeroContinueModel& hero, frame::ServiceScope& scope)
      : scene(kScene, 800, 300, frame::test::servicesOf(scope)) {
    card = scene.root() ? scene.root()->findChild<QQuickItem*>("card") : nullptr;
    if (!card) return;
    model = card->property("model").value<HomeHeroContinueCardViewModel*>();
    // The hero goes in before the focus, so focusEntry acts on a card that already shows it.
    model->setModel(hero);
    QMetaObject::invokeMethod(card, "focusEntry");
  }
  // The card pointer leads into this scene's item tree and is valid only as long as the scene
  // lives.
  QmlScene scene;
  QQuickItem* card = nullptr;
  HomeHeroContinueCardViewModel* model = nullptr;
};

TEST(HomeHeroContinueCard, ArrowsMoveAlongTheButtonsAndTheRestLeavesTheCard) {
  auto hero = home::test::seriesHero();
  hero.posterUrl = " ";  // no server here: the placeholder box
  Program program;
  CardScene s(hero, program.scope);
  ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
  auto& window = s.scene.window();
  // The string form of SIGNAL looks the signals up by name at run time, as a QQuickItem pointer
  // has no such members to point at.
  QSignalSpy up(s.card, SIGNAL(focusUpRequested()));
  QSignalSpy down(s.card, SIGNAL(focusDownRequested()));
  QSignalSpy favorite(s.card, SIGNAL(favoriteRequested()));
  QSignalSpy seasons(s.card, SIGNAL(seasonsRequested()));
  QSignalSpy continued(s.card, SIGNAL(continueRequested()));

  struct Step {
    int key;
    const char* focus;
  };
  // Each step starts where the one before left the focus, beginning on Continue. Left at the first
  // button and Right at the last one stay put. Up, Down, Menu and Return are pressed on Seasons
  // and must not move the focus, and neither may the digit at the end.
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
  // Return was pressed twice, once on Seasons and once on Continue, so a count of 1 for each of
  // those signals also shows that neither press raised the other's.
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(favorite.count(), 1);
  EXPECT_EQ(seasons.count(), 1);
  EXPECT_EQ(continued.count(), 1);
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

TEST(HomeHeroContinueCard, PicturesLoadOnlyFromThePanelAndAtTheSizeShown) {
  QTemporaryDir dir;
  const QString local = dir.filePath(QStringLiteral("poster.png"));
  // The file really exists, so an empty source below comes from the refusal of local addresses and
  // not from a missing picture.
  QImage(64, 64, QImage::Format_RGB32).save(local);
  struct Case {
    const char* name;
    QString poster;
    QString backdrop;
    bool loads;
  };
  // Only the source handed to the image is checked, not a loaded picture, so nothing has to answer
  // at the loopback addresses.
  const Case cases[] = {
      {"a local file and a resource", QUrl::fromLocalFile(local).toString(),
       QStringLiteral("qrc:/assets/cinema/bg_nebula.png"), false},
      {"the panel's addresses", QStringLiteral("http://127.0.0.1:9/poster.jpg"),
       QStringLiteral("http://127.0.0.1:9/backdrop.jpg"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto hero = home::test::seriesHero();
    hero.posterUrl = c.poster.toStdString();
    hero.backdropUrl = c.backdrop.toStdString();
    Program program;
    CardScene s(hero, program.scope);
    ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
    for (const char* name : {"heroPosterImage", "heroBackdrop"}) {
      auto* box = s.card->findChild<QQuickItem*>(name);
      ASSERT_NE(box, nullptr) << name;
      auto* image = box->findChild<QQuickItem*>(QStringLiteral("picture"));
      ASSERT_NE(image, nullptr) << name;
      // A refused address must leave the source empty, and an accepted one must set it.
      EXPECT_EQ(image->property("source").toUrl().isEmpty(), !c.loads) << name;
      // The decode size is the box rounded up to whole pixels, so a box 100.5 wide asks for 101
      // and the picture is not stretched. It is expected for refused addresses too.
      EXPECT_EQ(image->property("sourceSize").toSize(),
                QSize(qCeil(box->width()), qCeil(box->height())))
          << name;
    }
    // This happens inside the loop body, while the card that asked for the pictures is still
    // alive.
    frame::test::FrameFixture::spin(100);  // the refused connections answer
  }
}

TEST(HomeHeroContinueCard, AMovieHasNoSeasonsButtonAndBackIsLeftToTheShell) {
  Program program;
  CardScene s(home::test::movieHero(), program.scope);
  ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
  auto& window = s.scene.window();
  EXPECT_EQ(s.card->height(), 168);
  EXPECT_FALSE(s.card->findChild<QQuickItem*>("hero_seasons_btn")->isVisible());
  // The first Right goes from Continue to Details. The second finds no visible button further
  // right, so the focus stays on Details.
  pressKey(window, Qt::Key_Right);
  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "hero_details_btn");

  // Back is not the card's: no item takes it, so it goes on to the shell around the card.
  for (const int key : {Qt::Key_Escape, Qt::Key_Back}) {
    // The event is built and sent by hand, because afterwards the test has to ask this very object
    // whether anything accepted it.
    QKeyEvent back(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &back);
    EXPECT_FALSE(back.isAccepted()) << key;
  }
  EXPECT_EQ(activeFocusName(window), "hero_details_btn");
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

// Two cards stacked in one column, each registered under its own lane with the coordinator
// attached to the root. navRuns counts the calls of the home's own action, which stands above the
// top lane.
constexpr const char* kLanesScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
Item {
    id: root
    property ServiceScope services
    property int navRuns: 0
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator" }
    HomeFocusScope.coordinator: coordinator
    HomeFocusScope.focusNav: function() { root.navRuns++ }
    Column {
        HomeHeroContinueCard { objectName: "movieCard"; services: root.services; width: 640; lane: HomeLane.continueMovies }
        HomeHeroContinueCard { objectName: "seriesCard"; services: root.services; width: 640; lane: HomeLane.lastActivity }
    }
}
)";

TEST(HomeHeroContinueCard, UpAndDownMoveBetweenTheRegisteredLanesAndFocusIsRemembered) {
  Program program;
  QmlScene scene(kLanesScene, 800, 500, frame::test::servicesOf(program.scope));
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto* movieCard = scene.root()->findChild<QQuickItem*>("movieCard");
  auto* seriesCard = scene.root()->findChild<QQuickItem*>("seriesCard");
  auto* coordinator = scene.root()->findChild<QObject*>("coordinator");
  movieCard->property("model").value<HomeHeroContinueCardViewModel*>()->setModel(
      home::test::movieHero());
  auto series = home::test::seriesHero();
  series.posterUrl = " ";
  seriesCard->property("model").value<HomeHeroContinueCardViewModel*>()->setModel(series);
  auto& window = scene.window();
  QCoreApplication::processEvents();  // the entries register a moment after the cards are made
  // Both cards have a button with this object name, so the name alone cannot tell them apart. The
  // focused item must also lie inside the given card.
  const auto inCard = [&](QQuickItem* card) {
    auto* focused = window.activeFocusItem();
    return focused && card->isAncestorOf(focused) &&
           focused->objectName() == QLatin1String("hero_continue_btn");
  };
  // Reads the property anew at each call, so it gives the lane remembered at that moment.
  const auto remembered = [&] { return coordinator->property("lastLane").toInt(); };

  QMetaObject::invokeMethod(movieCard, "focusEntry");
  EXPECT_TRUE(inCard(movieCard));
  const int movieLane = movieCard->property("lane").toInt();
  const int seriesLane = seriesCard->property("lane").toInt();
  EXPECT_EQ(remembered(), movieLane);

  pressKey(window, Qt::Key_Right);  // on Details, Down still enters the next lane on its Continue
  pressKey(window, Qt::Key_Down);
  EXPECT_TRUE(inCard(seriesCard));
  // A move by key updates the remembered lane just as a direct focusEntry did above.
  EXPECT_EQ(remembered(), seriesLane);
  pressKey(window, Qt::Key_Up);
  EXPECT_TRUE(inCard(movieCard));
  // Above the top lane the home's own action runs; focus stays.
  pressKey(window, Qt::Key_Up);
  // A count of 1 shows that only this last Up ran the action: the Up before it had a lane above to
  // go to.
  EXPECT_EQ(scene.root()->property("navRuns").toInt(), 1);
  EXPECT_TRUE(inCard(movieCard));
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

// The card over a signed-in program on a temporary database and the loopback panel, the shell
// on "/home".
struct SignedInCard {
  // The order is needed: the parental setting is stored under the account's id, which exists only
  // after the sign-in, and the router is sent to the home once both start-up gates are open. The
  // sign-in uses EXPECT because ASSERT cannot return from a constructor.
  explicit SignedInCard(bool parentalControl = false) {
    EXPECT_TRUE(support::blockingWait(
        c->notifier(frame::authProvider).loginFromResolvedCredentials(f.credentials())));
    const auto account = c->read(frame::authProvider).session->account.id;
    data::ParentalSettingsDao parental(*c->read(frame::databaseHelperProvider));
    // The setting is saved before the tests make a card, so it is in the database by the first key
    // press.
    support::blockingWait(
        parental.saveConfig(account, data::ParentalConfig{.enabled = parentalControl}));
    frame::markContentCacheReady(*c);
    frame::markSplashExitReady(*c);
    router = c->read(frame::appRouterProvider);
    router->go("/home");
  }
  ~SignedInCard() { frame::test::FrameFixture::spin(200); }
  frame::test::FrameFixture f;
  std::unique_ptr<support::state::ProviderContainer> c = f.makeContainer();
  frame::ServiceScope scope{*c};
  std::shared_ptr<support::router::Router> router;
};

TEST(HomeHeroContinueCard, TheButtonsRunTheirActionsOverTheProgramsState) {
  struct Row {
    const char* name;
    frame::HomeHeroContinueModel hero;
    bool parentalControl;
    std::vector<int> keys;
    std::string location;  // after the keys
  };
  auto adult = home::test::movieHero();
  adult.movie->isAdult = true;
  // The addresses follow from the heroes: stream 4 gives "/movies/4", and series 7 with season 2
  // gives the last row's path and query. The two Continue rows differ in the adult mark and the
  // parental setting.
  const Row rows[] = {
      {"Continue on a movie", home::test::movieHero(), false, {Qt::Key_Return}, "/vod-player"},
      {"an adult movie under parental control stays", adult, true, {Qt::Key_Return}, "/home"},
      {"Details of a movie",
       home::test::movieHero(),
       false,
       {Qt::Key_Right, Qt::Key_Return},
       "/movies/4"},
      {"Seasons & Episodes",
       home::test::seriesHero(),
       false,
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
       "/series/7?section=episodes&season=2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new program for each row keeps the location and the playback session of one row out of the
    // next.
    SignedInCard program(row.parentalControl);
    auto hero = row.hero;
    hero.posterUrl = " ";
    CardScene s(hero, program.scope);
    ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
    for (const int key : row.keys) pressKey(s.scene.window(), key);
    frame::test::FrameFixture::waitFor([&] { return program.router->location() == row.location; },
                                       row.location == "/home" ? 500 : 3000);
    EXPECT_EQ(program.router->location(), row.location);
    const auto session = program.c->read(frame::vodPlaybackSessionProvider);
    if (row.location == "/vod-player") {
      // Nothing saved for it: from the start, with no length.
      ASSERT_TRUE(session.has_value());
      EXPECT_EQ(session->stream.streamId, 4);
      EXPECT_EQ(session->startPositionSecs, 0);
      EXPECT_EQ(session->durationSecs, std::nullopt);
    } else {
      // Opening Details or Seasons starts no playback, and neither does the adult movie that
      // parental control holds back.
      EXPECT_FALSE(session.has_value());
    }
    EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
  }
}

TEST(HomeHeroContinueCard, TheMenuKeyTogglesTheFavouriteAndSaysSo) {
  SignedInCard program;
  CardScene s(home::test::movieHero(), program.scope);
  ASSERT_NE(s.card, nullptr) << s.scene.error().toStdString();
  // The messages are compared as English text, so the language is fixed before the first key.
  s.model->setLanguage(data::AppUiLanguage::english);
  QSignalSpy toggled(s.model, &HomeHeroContinueCardViewModel::favoriteToggled);
  pressKey(s.scene.window(), Qt::Key_Menu);
  // The toggle does not finish within the key press, so the test waits for the signal. Its second
  // argument is the message for the user.
  ASSERT_TRUE(frame::test::FrameFixture::waitFor([&] { return toggled.count() == 1; }));
  EXPECT_EQ(toggled.at(0).at(1).toString(), "Added to favorites");
  ASSERT_TRUE(frame::test::FrameFixture::waitFor([&] {
    // The ids may still be loading, so the value is looked at only once there is one. The 4 is the
    // stream id of the movie hero.
    const auto ids = program.c->read(frame::vodFavoriteIdsProvider);
    return ids.hasValue() && ids.value()->contains(4);
  }));
  // The second press comes only after the ids contain the movie, so it has a favourite to remove
  // and must give the other message.
  pressKey(s.scene.window(), Qt::Key_Menu);
  ASSERT_TRUE(frame::test::FrameFixture::waitFor([&] { return toggled.count() == 2; }));
  EXPECT_EQ(toggled.at(1).at(1).toString(), "Removed from favorites");
}

}  // namespace
