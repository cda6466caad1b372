#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "radio/radio_fullscreen_overlay_view_model.h"
#include "radio_screen_fixture.h"
#include "ui/controls/tv_display_name.h"
#include "ui/focus/tv_shell_back_registration.h"

namespace tarvio::radio {
namespace {

using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::waitUntil;

// `count` stations of one country, the first with the most votes.
std::vector<test_panel::DirectoryStation> stationsOf(int count, const std::string& codeOfEvenOnes) {
  std::vector<test_panel::DirectoryStation> stations;
  for (int i = 0; i < count; ++i) {
    test_panel::DirectoryStation s;
    s.uuid = "st-" + std::to_string(i);
    s.name = "Station " + std::to_string(i);
    s.url = "http://127.0.0.1:9/" + s.uuid + ".mp3";
    s.urlResolved = s.url;
    s.countrycode = "RO";
    s.country = "Romania";
    s.codec = i % 2 == 0 ? codeOfEvenOnes : "AAC";
    s.bitrate = 128;
    s.votes = 10'000 - i;
    stations.push_back(std::move(s));
  }
  return stations;
}

class RadioFullscreenOverlayTest : public RadioScreenTest {
 protected:
  // The screen's view model and the overlay over it, on the top list of `count` stations.
  void makeModels(int count) {
    f.directory.setStations(stationsOf(count, "MP3"));
    page = std::make_unique<RadioScreenViewModel>(*container);
    ASSERT_TRUE(f.waitFor([&] { return page->browser()->stationRows().count() == count; }, 10000))
        << page->browser()->stationRows().count();
    overlay = std::make_unique<RadioFullscreenOverlayViewModel>(*container, page.get());
  }
  std::string playing() const { return radioPlayingStationId(player->station()).toStdString(); }

  // The play step is over (its station plays).
  bool played() const { return player->isPlaying() && !player->isConnecting(); }

  std::unique_ptr<RadioScreenViewModel> page;
  std::unique_ptr<RadioFullscreenOverlayViewModel> overlay;
};

TEST(RadioFullscreenZap, TargetsWrapRound) {
  struct Case {
    std::optional<int> from;
    int delta;
    int count;
    int target;
  };
  const Case cases[] = {
      {0, -1, 10, 9},  {9, +1, 10, 0},  {4, +1, 10, 5}, {0, -1, 1, 0},   {0, +1, 1, 0},
      {{}, +1, 10, 1}, {{}, -1, 10, 9}, {3, -1, 4, 2},  {{}, +1, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RadioFullscreenOverlayViewModel::zapTarget(c.from, c.delta, c.count), c.target)
        << c.from.value_or(-1) << " " << c.delta << " " << c.count;
  }
}

TEST(RadioFullscreenInfo, LineJoinsPlaceStateBitrateAndCodec) {
  RadioBrowserStation station;
  station.countrycode = "RO";
  station.codec = "MP3";
  struct Case {
    const char* country;
    const char* code;
    const char* stationCodec;
    bool connecting;
    const char* bitrate;
    const char* codec;
    const char* line;
  };
  const Case cases[] = {
      {"", "RO", "MP3", true, "128 kbps", "AAC", "🇷🇴 RO  ·  Se conectează…"},
      {"Romania", "RO", "MP3", false, "128 kbps", "—", "🇷🇴 Romania  ·  Bitrate: 128 kbps  ·  MP3"},
      {"Romania", "RO", "", false, "—", "—", "🇷🇴 Romania  ·  Bitrate: —"},
      {"", "", "MP3", false, "", "AAC", "Bitrate: —  ·  AAC"},
  };
  for (const auto& c : cases) {
    station.country = c.country;
    station.countrycode = c.code;
    station.codec = c.stationCodec;
    EXPECT_EQ(RadioFullscreenOverlayViewModel::infoLineOf(
                  station, c.connecting, QString::fromUtf8(c.bitrate), QString::fromUtf8(c.codec)),
              QString::fromUtf8(c.line));
  }
}

TEST(RadioFullscreenQuickChips, FollowTheLanguage) {
  const auto ro = RadioFullscreenOverlayViewModel::quickChipRowsFor(data::AppUiLanguage::romanian);
  const auto en = RadioFullscreenOverlayViewModel::quickChipRowsFor(data::AppUiLanguage::english);
  ASSERT_EQ(ro.size(), 5u);
  ASSERT_EQ(en.size(), 5u);
  EXPECT_EQ(ro[4].label, "Arhiva TV");
  const ui::AppStrings english(data::AppUiLanguage::english);
  EXPECT_EQ(en[4].label, english.replayTv());
  EXPECT_EQ(en[1].label, english.movies());
  EXPECT_EQ(ro[0].label, "Live");
  const char* routes[] = {"/live", "/movies", "/series", "", "/replay"};
  for (std::size_t i = 0; i < ro.size(); ++i) EXPECT_EQ(ro[i].route, routes[i]);
  EXPECT_EQ(ro[0].accent, QColor::fromRgb(0x60A5FA));
}

// Up on the first of ten plays the tenth ("10/10"), Down on the tenth plays the first; the
// shown station follows the player.
TEST_F(RadioFullscreenOverlayTest, ZapsThroughTheVisibleStationsWrappingRound) {
  makeModels(10);
  support::blockingWait(page->activateNow(0));
  ASSERT_EQ(playing(), "st-0");
  EXPECT_EQ(overlay->position(), "1/10");
  EXPECT_EQ(overlay->stationName(), "Station 0");

  support::blockingWait(overlay->zapNow(-1));
  EXPECT_EQ(playing(), "st-9");
  EXPECT_EQ(overlay->position(), "10/10");
  EXPECT_EQ(overlay->stationName(), "Station 9");
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(playing(), "st-0");
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(playing(), "st-1");
  EXPECT_EQ(overlay->position(), "2/10");
  // The screen's station moves with the zap: OK on its row opens the view again.
  EXPECT_EQ(page->currentStation()->stationuuid, "st-1");
}

// With the player stopped, Down plays the station after the screen's own one; with none, the
// second, and Up the last.
TEST_F(RadioFullscreenOverlayTest, ZapsFromTheScreensStationWhenThePlayerIsStopped) {
  makeModels(10);
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(playing(), "st-1");
  support::blockingWait(player->stop());
  ASSERT_FALSE(player->station());
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(playing(), "st-2");
  support::blockingWait(player->stop());
  page.reset();
  overlay.reset();
  page = std::make_unique<RadioScreenViewModel>(*container);
  ASSERT_TRUE(f.waitFor([&] { return page->browser()->stationRows().count() == 10; }, 10000));
  overlay = std::make_unique<RadioFullscreenOverlayViewModel>(*container, page.get());
  support::blockingWait(overlay->zapNow(-1));
  EXPECT_EQ(playing(), "st-9");
}

TEST_F(RadioFullscreenOverlayTest, ASingleStationZapsToItselfAndAnEmptyListDoesNothing) {
  makeModels(1);
  for (const int delta : {-1, +1}) {
    const auto before = audio.made.size();
    support::blockingWait(overlay->zapNow(delta));
    EXPECT_EQ(playing(), "st-0");
    EXPECT_GT(audio.made.size(), before) << "played again";
  }
  support::blockingWait(page->browser()->chooseModeNow(RadioBrowserViewModel::Mode::Favorites));
  ASSERT_TRUE(f.waitFor([&] { return page->browser()->stationRows().count() == 0; }));
  const auto before = audio.made.size();
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(audio.made.size(), before);
}

// The page's keys: Up and Down zap, Menu opens the options, where only Back counts (it closes
// them); Back then leaves the view.
TEST_F(RadioFullscreenOverlayTest, KeysZapOpenTheOptionsAndLeave) {
  makeModels(3);
  support::blockingWait(page->activateNow(0));
  support::blockingWait(page->activateNow(0));
  ASSERT_TRUE(page->fullscreenOpen());
  EXPECT_TRUE(overlay->key(Qt::Key_Down));
  EXPECT_TRUE(f.waitFor([&] { return playing() == "st-1" && played(); }));
  EXPECT_FALSE(overlay->key(Qt::Key_Left));
  EXPECT_FALSE(overlay->key(Qt::Key_A));

  QSignalSpy playFocus(overlay.get(), &RadioFullscreenOverlayViewModel::playFocusRequested);
  EXPECT_TRUE(overlay->key(Qt::Key_Menu));
  EXPECT_TRUE(overlay->optionsOpen());
  EXPECT_EQ(overlay->optionsLabel(), "Închide");
  for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_MediaTogglePlayPause, Qt::Key_Menu}) {
    EXPECT_FALSE(overlay->key(key)) << key;
  }
  EXPECT_TRUE(overlay->optionsOpen());
  EXPECT_EQ(playing(), "st-1");
  EXPECT_TRUE(overlay->key(Qt::Key_Escape));
  EXPECT_FALSE(overlay->optionsOpen());
  EXPECT_TRUE(page->fullscreenOpen());
  // The panel's own close gives the play button the focus.
  overlay->toggleOptions();
  overlay->closeOptions();
  EXPECT_EQ(playFocus.count(), 1);

  EXPECT_TRUE(overlay->key(Qt::Key_Backspace));
  EXPECT_FALSE(page->fullscreenOpen());
  // Back on the screen closes the view before anything else.
  page->openFullscreen();
  int rail = 0;
  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++rail; };
  ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  EXPECT_TRUE(page->back());
  EXPECT_FALSE(page->fullscreenOpen());
  EXPECT_EQ(rail, 0);
}

// The favourite toggled here is the screen's own: its row and the heart here both show it.
TEST_F(RadioFullscreenOverlayTest, TheHeartSharesTheScreensFavourites) {
  makeModels(3);
  support::blockingWait(page->activateNow(1));
  ASSERT_FALSE(overlay->favorite());
  overlay->toggleFavorite();
  ASSERT_TRUE(f.waitFor([&] { return overlay->favorite(); }));
  EXPECT_TRUE(page->browser()->stationRows().rows()[1].favorite);
  EXPECT_EQ(page->snack()->text(), "Adăugat la Favorite");
}

// The quick chips: Radio only closes the view, Live closes it and then goes to "/live".
TEST_F(RadioFullscreenOverlayTest, QuickChipsCloseTheViewThenNavigate) {
  makeModels(2);
  page->openFullscreen();
  overlay->quickNavigate(3);
  EXPECT_FALSE(page->fullscreenOpen());
  f.waitFor([] { return false; }, 50);
  EXPECT_EQ(router->location(), "/radio");
  page->openFullscreen();
  overlay->quickNavigate(0);
  EXPECT_FALSE(page->fullscreenOpen());
  EXPECT_EQ(router->location(), "/radio") << "not before the next turn";
  EXPECT_TRUE(f.waitFor([&] { return router->location() == "/live"; }));
}

// 200 favourites: the drill-down list holds 80, the footer counts all 200 and zapping goes
// through all of them; a codec chip narrows the footer; countries replace the station rows,
// a chosen one shows the back chip above its stations.
TEST_F(RadioFullscreenOverlayTest, TheOptionsHoldEightyRowsAndCountTheZapList) {
  makeModels(20);
  for (int i = 0; i < 200; ++i) {
    RadioBrowserStation s;
    s.stationuuid = "fav-" + std::to_string(i);
    s.name = "Favourite " + std::to_string(i);
    s.url = "http://127.0.0.1:9/" + s.stationuuid + ".mp3";
    s.countrycode = "RO";
    s.codec = i % 2 == 0 ? "MP3" : "AAC";
    s.bitrate = 128;
    ASSERT_TRUE(support::blockingWait(repository->toggleFavorite(s)));
  }
  auto* options = overlay->options();
  auto* browser = page->browser();
  overlay->toggleOptions();
  ASSERT_TRUE(overlay->optionsOpen());
  EXPECT_TRUE(options->modeRows().rows()[0].selected);
  EXPECT_EQ(options->modeRows().rows()[3].label, "RDS Station");
  options->chooseMode(5);
  ASSERT_TRUE(f.waitFor([&] { return browser->stationRows().count() == 200; }, 10000));
  EXPECT_TRUE(options->modeRows().rows()[5].selected);
  EXPECT_EQ(options->drillRows().count(), 80);
  EXPECT_EQ(options->footer(), "200 posturi în listă zap");
  EXPECT_TRUE(options->backChip().isEmpty());
  const auto first = *browser->stationAt(0);
  EXPECT_EQ(options->drillRows().rows()[0].title.toStdString(), first.name);
  EXPECT_EQ(options->drillRows().rows()[0].subtitle.toStdString(), "128 kbps · " + first.codec);

  // OK on a row plays it; the panel stays open.
  options->activateRow(79);
  const auto row79 = browser->stationAt(79)->stationuuid;
  ASSERT_TRUE(f.waitFor([&] { return playing() == row79 && player->isPlaying(); }));
  EXPECT_TRUE(overlay->optionsOpen());
  EXPECT_EQ(overlay->position(), "80/200");
  support::blockingWait(overlay->zapNow(+1));
  EXPECT_EQ(overlay->position(), "81/200") << "past the rows the panel holds";
  options->activateRow(0);
  ASSERT_TRUE(f.waitFor([&] { return playing() == first.stationuuid && played(); }));
  support::blockingWait(overlay->zapNow(-1));
  EXPECT_EQ(overlay->position(), "200/200");

  // MP3 keeps the even half.
  options->chooseCodec(2);
  ASSERT_TRUE(f.waitFor([&] { return options->footer() == "100 posturi în listă zap"; }));
  EXPECT_TRUE(options->codecRows().rows()[2].selected);
  EXPECT_FALSE(options->codecRows().rows()[0].selected);
  options->chooseCodec(0);

  options->chooseMode(1);
  ASSERT_TRUE(f.waitFor(
      [&] {
        return browser->countryRows().count() > 0 &&
               options->drillRows().count() == browser->countryRows().count();
      },
      10000));
  const auto country = browser->countryRows().rows()[0];
  EXPECT_EQ(options->drillRows().rows()[0].title, country.name);
  EXPECT_EQ(options->drillRows().rows()[0].subtitle + " posturi", country.countLabel);
  options->activateRow(0);
  ASSERT_TRUE(f.waitFor([&] { return browser->hasCountry() && !browser->loadingStations(); }));
  EXPECT_EQ(options->backChip(), "← " + browser->selectionTitle());
  EXPECT_EQ(options->drillRows().count(), browser->stationRows().count());
  options->drillBack();
  ASSERT_TRUE(f.waitFor([&] { return !browser->hasCountry(); }));
  EXPECT_EQ(options->drillRows().rows()[0].title, country.name);
  // Closed, the panel keeps no rows.
  overlay->closeOptions();
  EXPECT_EQ(options->drillRows().count(), 0);
}

// The screen by keys: OK plays, OK again opens the view with the play button focused; Right
// walks the controls; Menu opens the options on "Top" (the sort picker opens over them),
// Escape closes them and the play button has the focus; Down zaps; the Live chip and Back
// leave, and the row has the focus again.
TEST_F(RadioFullscreenOverlayTest, KeysOpenTheViewWalkItAndLeave) {
  f.directory.setStations(stationsOf(5, "MP3"));
  auto* vm = showWithStations();
  ASSERT_TRUE(vm);
  auto& window = scene->window();
  pressKey(window, Qt::Key_Down);
  pressKey(window, Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), "radioStation_0");
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return playing() == "st-0" && played(); }, 5000));
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return vm->fullscreenOpen(); }, 2000));
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radio_fs_play"; }, 3000))
      << activeFocusName(window).toStdString();
  const auto shown = [&](const char* name) {
    const auto items = tarvio::test::visualItemsNamed(window.contentItem(), name);
    return items.size() == 1 && items[0]->isVisible() ? items[0] : nullptr;
  };
  auto* position = shown("radioFsPosition");
  ASSERT_TRUE(position);
  EXPECT_EQ(position->property("text").toString(), "1/5");
  ASSERT_TRUE(shown("radioFsName"));
  EXPECT_EQ(shown("radioFsName")->property("text").toString(),
            ui::TvDisplayName::line("Station 0"));

  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "radio_fs_favorite");
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(activeFocusName(window), "radio_fs_play");

  pressKey(window, Qt::Key_Menu);
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radioFsMode_0"; }, 3000))
      << activeFocusName(window).toStdString();
  pressKey(window, Qt::Key_Down);
  EXPECT_EQ(playing(), "st-0") << "no zap while the options are open";
  // "Sort" opens the screen's picker over the view, the panel behind it; closed, the panel has
  // the focus again.
  vm->openSortPicker();
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radioSort_0"; }, 3000))
      << activeFocusName(window).toStdString();
  const auto dialog = tarvio::test::visualItemsNamed(window.contentItem(), "radioSortDialog");
  ASSERT_EQ(dialog.size(), 1);
  EXPECT_TRUE(dialog[0]->isVisible());
  pressKey(window, Qt::Key_Escape);
  EXPECT_FALSE(vm->sortPickerOpen());
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radioFsMode_0"; }, 3000))
      << activeFocusName(window).toStdString();
  pressKey(window, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radio_fs_play"; }, 3000))
      << activeFocusName(window).toStdString();
  EXPECT_TRUE(vm->fullscreenOpen());

  pressKey(window, Qt::Key_Down);
  ASSERT_TRUE(waitUntil([&] { return playing() == "st-1" && played(); }, 5000));
  EXPECT_TRUE(waitUntil([&] { return position->property("text").toString() == "2/5"; }, 2000));

  // Left from play reaches the header; the Live chip closes the view, then goes to "/live".
  pressKey(window, Qt::Key_Left);
  ASSERT_EQ(activeFocusName(window), "radio_fs_back");
  pressKey(window, Qt::Key_Right);
  ASSERT_EQ(activeFocusName(window), "radioFsQuick_0");
  pressKey(window, Qt::Key_Return);
  EXPECT_FALSE(vm->fullscreenOpen());
  EXPECT_TRUE(waitUntil([&] { return router->location() == "/live"; }, 2000));
  EXPECT_TRUE(waitUntil([&] { return shown("radioFsName") == nullptr; }, 3000));
  EXPECT_EQ(activeFocusName(window), "radioStation_0");

  // Back leaves as well.
  vm->openFullscreen();
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "radio_fs_play"; }, 3000));
  pressKey(window, Qt::Key_Escape);
  EXPECT_FALSE(vm->fullscreenOpen());
  EXPECT_TRUE(waitUntil([&] { return shown("radioFsName") == nullptr; }, 3000));
  EXPECT_EQ(activeFocusName(window), "radioStation_0");
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::radio
