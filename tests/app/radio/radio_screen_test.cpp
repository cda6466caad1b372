#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "icy_stream_server.h"
#include "playback/global_playback_gate.h"
#include "radio/radio_providers.h"
#include "radio/radio_screen_view_model.h"
#include "radio_bar_fixture.h"
#include "radio_directory_panel.h"
#include "radio_screen_fixture.h"
#include "radio_test_fixture.h"
#include "scripted_audio_player.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/quick/qml_test_util.h"
#include "support/state/provider_container.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::radio {
namespace {

using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::waitUntil;

TEST_F(RadioScreenTest, OkPlaysAStationAndOkOnItAgainAsksForTheFullScreenView) {
  show();
  ASSERT_TRUE(scene->root()) << scene->error().toStdString();
  auto* vm = model();
  ASSERT_TRUE(vm && vm->browser());
  ASSERT_TRUE(waitUntil([&] { return vm->browser()->stationRows().count() > 0; }, 10000));
  auto& window = scene->window();
  EXPECT_EQ(activeFocusName(window), "radioMode_0");
  int railAsked = 0;
  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++railAsked; };
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(railAsked, 1);

  // The search field, then (without a station the bar holds no button) the first row.
  pressKey(window, Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), "tvTextShell");
  pressKey(window, Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), "radioStation_0");
  // Nothing stands left of a Top row here: Left asks the rail.
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(railAsked, 2);
  ASSERT_EQ(activeFocusName(window), "radioStation_0");
  const auto first = *vm->browser()->stationAt(0);
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return player->isPlaying(); }, 5000))
      << player->error().toStdString();
  EXPECT_EQ(player->stationName().toStdString(), first.name);
  EXPECT_TRUE(vm->browser()->stationRows().rows()[0].nowPlaying);
  // The listen is recorded for the recent list (not awaited by the play).
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto recent = support::blockingWait(repository->getRecent());
        return !recent.empty() && recent.front().stationuuid == first.stationuuid;
      },
      5000));

  QSignalSpy fullscreen(vm, &RadioScreenViewModel::fullscreenRequested);
  ASSERT_EQ(activeFocusName(window), "radioStation_0");
  pressKey(window, Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return fullscreen.count() == 1; }, 2000));
  // The full-screen view, left with Back: the row has the focus again.
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radio_fs_play"; }, 3000));
  // Once the view is opaque the page under it draws nothing, and shows again as it closes.
  const auto pageContent = tarvio::test::visualItemsNamed(window.contentItem(), "radioContent");
  ASSERT_EQ(pageContent.size(), 1);
  EXPECT_TRUE(waitUntil([&] { return !pageContent.front()->isVisible(); }, 3000));
  pressKey(window, Qt::Key_Escape);
  EXPECT_FALSE(vm->fullscreenOpen());
  EXPECT_TRUE(pageContent.front()->isVisible());
  ASSERT_EQ(activeFocusName(window), "radioStation_0");

  // The heart beside the row: the favourite and its snack.
  pressKey(window, Qt::Key_Right);
  ASSERT_EQ(activeFocusName(window), "radioHeart_0");
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return vm->browser()->stationRows().rows()[0].favorite; }, 5000));
  EXPECT_EQ(vm->snack()->text(), "Adăugat la Favorite");
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !vm->browser()->stationRows().rows()[0].favorite; }, 5000));
  EXPECT_EQ(vm->snack()->text(), "Eliminat din Favorite");
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// A station plays with the program's User-Agent choice, not the player's built-in one.
TEST_F(RadioScreenTest, AStationPlaysWithTheChosenUserAgent) {
  test_panel::IcyStreamServer stream;
  stream.start();
  test_panel::DirectoryStation station;
  station.uuid = "agent";
  station.name = "agent";
  station.url = station.urlResolved = stream.url("/icy/agent.mp3?titles=One&period=0.2");
  f.directory.setStations({station});
  const auto userAgents = container->read(frame::userAgentServiceProvider);
  ASSERT_FALSE(userAgents->applySettings("RadioTest/1.0", data::UserAgentMode::custom));
  RadioScreenViewModel vm(*container);
  ASSERT_TRUE(f.waitFor([&] { return vm.browser()->stationRows().count() == 1; }, 10000));

  support::blockingWait(vm.activateNow(0));
  ASSERT_TRUE(player->isPlaying()) << player->error().toStdString();
  // The title reader asks the stream server with the choice, too.
  ASSERT_TRUE(f.waitFor([&] { return !stream.userAgents().empty(); }, 10000));
  for (const auto& agent : stream.userAgents()) EXPECT_EQ(agent, "RadioTest/1.0");
  support::blockingWait(player->stop());
}

// A live title marks the station the player holds, and only it: the title the previous station
// left in the player never marks the next one.
TEST_F(RadioScreenTest, ALiveTitleMarksOnlyTheStationPlaying) {
  test_panel::IcyStreamServer stream;
  stream.start();
  const auto entry = [&](const char* uuid, const std::string& url, std::int64_t votes) {
    test_panel::DirectoryStation station;
    station.uuid = uuid;
    station.name = uuid;
    station.url = url;
    station.urlResolved = url;
    station.votes = votes;
    return station;
  };
  f.directory.setStations(
      {entry("titled", stream.url("/icy/t.mp3?titles=One|Two|Three&period=0.2"), 10),
       entry("plain", stream.url("/icy/plain.mp3"), 5)});
  RadioScreenViewModel vm(*container);
  ASSERT_TRUE(f.waitFor([&] { return vm.browser()->stationRows().count() == 2; }, 10000));
  const auto observed = [&] {
    std::vector<std::string> ids;
    for (const auto& s :
         support::blockingWait(repository->library().getIcyObserved(repository->accountId()))) {
      ids.push_back(s.stationuuid);
    }
    return ids;
  };

  support::blockingWait(vm.activateNow(0));
  ASSERT_TRUE(player->isPlaying()) << player->error().toStdString();
  ASSERT_TRUE(f.waitFor([&] { return !player->icyTitle().isEmpty(); }, 10000));
  EXPECT_TRUE(f.waitFor([&] { return observed() == std::vector<std::string>{"titled"}; }));

  support::blockingWait(vm.activateNow(1));
  ASSERT_TRUE(player->isPlaying()) << player->error().toStdString();
  f.waitFor([] { return false; }, 800);
  EXPECT_EQ(observed(), std::vector<std::string>{"titled"});
  support::blockingWait(player->stop());
  stream.stop();
}

TEST_F(RadioScreenTest, EachModeSaysWhenItHasNoStation) {
  RadioScreenViewModel vm(*container);
  // The screen's own start (the top list) first.
  ASSERT_TRUE(f.waitFor([&] { return vm.browser()->stationRows().count() > 0; }, 10000));
  using Mode = RadioBrowserViewModel::Mode;
  const std::pair<Mode, const char*> cases[] = {
      {Mode::Favorites, "Niciun favorit încă"},
      {Mode::Recent, "Nicio ascultare recentă"},
      {Mode::Rds, "Niciun post cu metadata ICY/RDS"},
      {Mode::Top, "Niciun post găsit"},
  };
  for (const auto& [mode, text] : cases) {
    support::blockingWait(vm.browser()->chooseModeNow(mode));
    EXPECT_EQ(vm.emptyText(), QString::fromUtf8(text));
    EXPECT_EQ(vm.chips()->selectedMode(), static_cast<int>(mode));
  }
  EXPECT_EQ(vm.title(), "Word Radio");
}

// "Sort" opens the picker on the order in force; OK on a row sorts by it, Escape (or Back) closes
// without a choice; each time focus returns to "Sort".
TEST_F(RadioScreenTest, TheSortPickerSortsByTheChosenRow) {
  auto* vm = showWithStations();
  ASSERT_TRUE(vm);
  auto* browser = vm->browser();
  auto& window = scene->window();
  // Right ×6 from "Top" walks the modes to "Sort"; back to Top before OK there.
  for (int i = 0; i < 6; ++i) pressKey(window, Qt::Key_Right);
  ASSERT_EQ(activeFocusName(window), "radioAction_0");
  support::blockingWait(browser->chooseModeNow(RadioBrowserViewModel::Mode::Top));
  ASSERT_TRUE(waitUntil([&] { return browser->stationRows().count() > 2; }, 10000));
  EXPECT_EQ(vm->sortLabels().size(), 5);

  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(vm->sortPickerOpen());
  EXPECT_EQ(activeFocusName(window), "radioSort_0");
  // The picker keeps the arrows: Up on its first row stays there.
  pressKey(window, Qt::Key_Up);
  EXPECT_EQ(activeFocusName(window), "radioSort_0");
  pressKey(window, Qt::Key_Down);
  pressKey(window, Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), "radioSort_2");
  pressKey(window, Qt::Key_Return);
  EXPECT_FALSE(vm->sortPickerOpen());
  EXPECT_EQ(activeFocusName(window), "radioAction_0");
  ASSERT_TRUE(waitUntil([&] { return browser->sort() == RadioBrowserSort::nameDesc; }, 2000));
  EXPECT_EQ(vm->sortRow(), 2);
  // Z–A: each row's name sorts at or after the next one's.
  const auto first = browser->stationAt(0);
  const auto second = browser->stationAt(1);
  ASSERT_TRUE(first && second);
  EXPECT_GE(QString::fromStdString(first->name)
                .compare(QString::fromStdString(second->name), Qt::CaseInsensitive),
            0);

  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(vm->sortPickerOpen());
  EXPECT_EQ(activeFocusName(window), "radioSort_2");
  pressKey(window, Qt::Key_Down);
  pressKey(window, Qt::Key_Escape);
  EXPECT_FALSE(vm->sortPickerOpen());
  EXPECT_EQ(activeFocusName(window), "radioAction_0");
  EXPECT_EQ(browser->sort(), RadioBrowserSort::nameDesc);
  // Back as the shell hands it over closes an open picker and does nothing else.
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(vm->sortPickerOpen());
  int rail = 0;
  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++rail; };
  ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  EXPECT_TRUE(vm->back());
  EXPECT_FALSE(vm->sortPickerOpen());
  EXPECT_EQ(rail, 0);
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// The search field's hint follows the mode and the choice of a country or genre.
TEST_F(RadioScreenTest, TheSearchHintFollowsTheModeAndTheChoice) {
  RadioScreenViewModel vm(*container);
  auto* browser = vm.browser();
  ASSERT_TRUE(f.waitFor([&] { return browser->stationRows().count() > 0; }, 10000));
  using Mode = RadioBrowserViewModel::Mode;
  struct Case {
    Mode mode;
    bool choose;
    const char* hint;
  };
  const Case cases[] = {
      {Mode::Top, false, "Caută post radio…"},
      {Mode::Countries, false, "Caută țară…"},
      {Mode::Countries, true, "Filtrează posturi…"},
      {Mode::Genres, false, "Caută gen…"},
      {Mode::Genres, true, "Filtrează posturi…"},
      {Mode::Rds, false, "Filtrează posturi cu metadata…"},
      {Mode::Favorites, false, "Filtrează posturi…"},
      {Mode::Recent, false, "Filtrează posturi…"},
  };
  for (const auto& [mode, choose, hint] : cases) {
    SCOPED_TRACE(hint);
    support::blockingWait(browser->chooseModeNow(mode));
    if (choose) {
      const bool countries = mode == Mode::Countries;
      ASSERT_TRUE(f.waitFor([&] {
        return (countries ? browser->countryRows().count() : browser->genreRows().count()) > 0;
      }));
      if (countries) {
        browser->selectCountry(0);
      } else {
        browser->selectGenre(0);
      }
      ASSERT_TRUE(
          f.waitFor([&] { return countries ? browser->hasCountry() : browser->hasGenre(); }));
    }
    EXPECT_EQ(vm.searchHint(), QString::fromUtf8(hint));
    EXPECT_EQ(vm.searchPlaceholder(),
              QString::fromUtf8(hint) + QStringLiteral(" — OK pentru căutare"));
  }
  // A chip's choice starts with an empty search.
  vm.search()->setText(QStringLiteral("jazz"));
  vm.chips()->press(0);
  EXPECT_TRUE(vm.search()->text().isEmpty());
}

// The search field's clear button shows only while a search is set, empties it with the
// pointer, and never takes the remote's focus.
TEST_F(RadioScreenTest, TheClearButtonEmptiesTheSearchAndTakesNoFocus) {
  show();
  ASSERT_TRUE(scene->root()) << scene->error().toStdString();
  auto* vm = model();
  ASSERT_TRUE(waitUntil([&] { return vm->browser()->stationRows().count() > 0; }, 10000));
  auto& window = scene->window();
  const auto named = tarvio::test::visualItemsNamed(window.contentItem(), "radioSearchClear");
  ASSERT_EQ(named.size(), 1);
  QQuickItem* clear = named.front();
  EXPECT_FALSE(clear->isVisible());

  pressKey(window, Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), "tvTextShell");
  vm->search()->setText(QStringLiteral("loop"));
  vm->searchEdited(vm->search()->text());
  ASSERT_TRUE(waitUntil([&] { return clear->isVisible(); }, 5000));
  // The arrows pass it by: Right from the field goes on to the player bar's side, never to it.
  EXPECT_FALSE(clear->activeFocusOnTab());

  const QPointF centre = clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2));
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  EXPECT_TRUE(waitUntil([&] { return vm->browser()->query().isEmpty(); }, 5000));
  EXPECT_TRUE(vm->search()->text().isEmpty());
  EXPECT_TRUE(waitUntil([&] { return !clear->isVisible(); }, 2000));
  EXPECT_EQ(activeFocusName(window), "tvTextShell");
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// Back on the page: a chosen country or genre is cleared with the search, then the rail on a
// wide shell, home on a narrow one; without a shell it is handled and does nothing.
TEST_F(RadioScreenTest, BackClearsAChoiceThenLeavesForTheRailOrHome) {
  RadioScreenViewModel vm(*container);
  auto* browser = vm.browser();
  ASSERT_TRUE(f.waitFor([&] { return browser->stationRows().count() > 0; }, 10000));
  int rail = 0;
  int home = 0;
  EXPECT_TRUE(vm.back());

  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++rail; };
  ui::TvShellHooks::shellGoHome = [&] { ++home; };
  using Mode = RadioBrowserViewModel::Mode;
  struct Case {
    Mode mode;
    bool wide;
  };
  for (const auto& [mode, wide] : {Case{Mode::Countries, true}, Case{Mode::Genres, false}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ui::TvShellHooks::shellIsWideLayout = [wide = wide] { return wide; };
    support::blockingWait(browser->chooseModeNow(mode));
    ASSERT_TRUE(f.waitFor([&] {
      return (mode == Mode::Countries ? browser->countryRows().count()
                                      : browser->genreRows().count()) > 0;
    }));
    const auto chosen = [&] {
      return mode == Mode::Countries ? browser->hasCountry() : browser->hasGenre();
    };
    if (mode == Mode::Countries) {
      browser->selectCountry(0);
    } else {
      browser->selectGenre(0);
    }
    ASSERT_TRUE(f.waitFor(chosen));
    EXPECT_FALSE(browser->selectionTitle().isEmpty());
    vm.search()->setText(QStringLiteral("radio"));
    vm.searchEdited(vm.search()->text());
    ASSERT_TRUE(f.waitFor([&] { return !browser->query().isEmpty(); }));
    QSignalSpy listFocus(&vm, &RadioScreenViewModel::listFocusRequested);
    const int railBefore = rail;
    const int homeBefore = home;

    EXPECT_TRUE(vm.back());
    EXPECT_FALSE(chosen());
    EXPECT_TRUE(vm.search()->text().isEmpty());
    EXPECT_TRUE(browser->query().isEmpty());
    EXPECT_TRUE(browser->selectionTitle().isEmpty());
    EXPECT_EQ(listFocus.count(), 1);
    EXPECT_EQ(rail, railBefore);
    EXPECT_EQ(home, homeBefore);

    EXPECT_TRUE(vm.back());
    EXPECT_EQ(rail, railBefore + (wide ? 1 : 0));
    EXPECT_EQ(home, homeBefore + (wide ? 0 : 1));
  }
}

// Countries by keys: the list, a country's stations beside it (wide) or under the back tile
// (narrow); Left from a station goes back to the list, from the list to the rail; Back clears
// the country and focus lands on the list.
TEST_F(RadioScreenTest, KeysWalkCountriesToStationsAndBack) {
  struct Case {
    int width;
    bool wide;
  };
  for (const auto& [width, wide] : {Case{1280, true}, Case{700, false}}) {
    SCOPED_TRACE(width);
    scene.reset();
    auto* vm = showWithStations(width);
    ASSERT_TRUE(vm);
    auto* browser = vm->browser();
    auto& window = scene->window();
    int rail = 0;
    ui::TvShellHooks::shellFocusMainNavigation = [&] { ++rail; };
    ui::TvShellHooks::shellIsWideLayout = [wide = wide] { return wide; };
    // Rows are laid out on the frame after their list's change.
    const auto shown = [&](const char* name) {
      const auto rows = tarvio::test::visualItemsNamed(scene->root(), name);
      return rows.size() == 1 && rows[0]->isVisible();
    };

    ASSERT_EQ(activeFocusName(window), "radioMode_0");
    pressKey(window, Qt::Key_Right);
    ASSERT_EQ(activeFocusName(window), "radioMode_1");
    ASSERT_TRUE(waitUntil([&] { return browser->countryRows().count() > 0; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return shown("radioCountry_0"); }, 2000));
    const auto hint = tarvio::test::visualItemsNamed(scene->root(), "radioSplitHint");
    ASSERT_EQ(hint.size(), 1);
    EXPECT_EQ(hint[0]->property("text").toString(), "Selectați o țară");
    EXPECT_EQ(hint[0]->isVisible(), wide);
    pressKey(window, Qt::Key_Down);
    ASSERT_EQ(activeFocusName(window), "tvTextShell");
    pressKey(window, Qt::Key_Down);
    ASSERT_EQ(activeFocusName(window), "radioCountry_0");
    pressKey(window, Qt::Key_Left);
    EXPECT_EQ(rail, 1);
    ASSERT_EQ(activeFocusName(window), "radioCountry_0");

    pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return browser->hasCountry() && !browser->loadingStations(); }, 10000));
    ASSERT_GT(browser->stationRows().count(), 0);
    // The rows are laid out on the next frame.
    ASSERT_TRUE(waitUntil([&] { return shown("radioStation_0"); }, 2000));
    if (wide) {
      ASSERT_EQ(activeFocusName(window), "radioCountry_0");
      pressKey(window, Qt::Key_Right);
    } else {
      ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radioBackTile"; }, 2000))
          << activeFocusName(window).toStdString();
      pressKey(window, Qt::Key_Left);
      EXPECT_EQ(rail, 2);
      pressKey(window, Qt::Key_Down);
    }
    ASSERT_EQ(activeFocusName(window), "radioStation_0");
    pressKey(window, Qt::Key_Left);
    if (wide) {
      EXPECT_EQ(activeFocusName(window), "radioCountry_0");
      EXPECT_EQ(rail, 1);
      pressKey(window, Qt::Key_Right);
      ASSERT_EQ(activeFocusName(window), "radioStation_0");
    } else {
      EXPECT_EQ(rail, 3);
    }

    // Back as the shell hands it over: the country goes, focus is on its row again.
    ASSERT_TRUE(
        waitUntil([] { return ui::TvShellBackRegistration::activeHandler() != nullptr; }, 2000));
    EXPECT_TRUE(ui::TvShellBackRegistration::dispatchBack());
    EXPECT_FALSE(browser->hasCountry());
    EXPECT_TRUE(waitUntil([&] { return activeFocusName(window) == "radioCountry_0"; }, 2000))
        << activeFocusName(window).toStdString();
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
  }
}

}  // namespace
}  // namespace tarvio::radio
