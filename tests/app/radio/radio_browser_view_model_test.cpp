/*
 * The tests cover the radio browser's rows at two levels. The first two call the free functions
 * that turn stations, countries and genres into row texts and flags, with no view model involved.
 * The fixture tests then drive a whole view model: they choose a mode, wait for the load to end,
 * and read the rows of the list that belongs to that mode. Favourites are toggled both through the
 * view model and through the browse state beneath it, to check that the marks on the rows follow
 * either way.
 */
#include "radio/radio_browser_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "radio/radio_providers.h"
#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using Mode = RadioBrowserViewModel::Mode;

TEST(RadioBrowseRows, AStationRowShowsWhatTheListDraws) {
  // The blanks around the favicon, the mixed case and the fifth tag are deliberate: the checks
  // below expect them trimmed, title-cased and cut.
  const RadioBrowserStation full{.stationuuid = "u1",
                                 .name = "Kiss FM",
                                 .favicon = " https://logos.example/kiss.png ",
                                 .tags = "pop,DANCE hits,rock,jazz,news",
                                 .countrycode = "RO",
                                 .votes = 42,
                                 .bitrate = 128,
                                 .codec = "MP3"};
  struct Case {
    const char* what;
    RadioBrowserStation station;
    QString detail;
    QString logo;
  };
  // A missing part takes its separator with it, so a station with no country or codec reads "64
  // kbps · ★ 3". Votes are the exception and show even at zero. A logo address with the file
  // scheme gives an empty logo.
  const Case cases[] = {
      {"every part", full, QStringLiteral("🇷🇴 RO · 128 kbps · MP3 · ★ 42"),
       QStringLiteral("https://logos.example/kiss.png")},
      {"no country",
       {.stationuuid = "u2", .name = "N", .votes = 3, .bitrate = 64},
       QStringLiteral("64 kbps · ★ 3"),
       QString()},
      {"codec only, a file logo",
       {.stationuuid = "u3", .name = "C", .favicon = "file:///etc/passwd", .codec = "AAC"},
       QStringLiteral("AAC · ★ 0"),
       QString()},
  };
  for (const Case& c : cases) {
    const auto rows = radioStationRows({c.station}, {}, std::nullopt, QString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].detail, c.detail) << c.what;
    EXPECT_EQ(rows[0].logoUrl, c.logo) << c.what;
  }

  data::LiveStream playing;
  playing.streamType = "radio_browser";
  // The padded id must still match "u1", so it is trimmed before it is compared with the station's
  // uuid.
  playing.customSid = " u1 ";
  const auto rows = radioStationRows({full, {.stationuuid = "u2", .name = "Other", .tags = "a,b"}},
                                     {"u2"}, playing, QStringLiteral("  Song  "));
  // The number is the row's place in the list counted from 1, not part of the station's name.
  EXPECT_EQ(rows[0].title, "1. Kiss FM");
  EXPECT_TRUE(rows[0].nowPlaying);
  // The song title is trimmed before the prefix goes on, and the row that is not playing gets no
  // title at all.
  EXPECT_EQ(rows[0].nowTitle, "Acum: Song");
  EXPECT_TRUE(rows[0].pills.isEmpty());  // the now-playing row shows its title instead
  EXPECT_FALSE(rows[0].favorite);
  EXPECT_EQ(rows[1].title, "2. Other");
  EXPECT_FALSE(rows[1].nowPlaying);
  EXPECT_TRUE(rows[1].nowTitle.isEmpty());
  EXPECT_EQ(rows[1].pills, (QStringList{"A", "B"}));
  EXPECT_TRUE(rows[1].favorite);
  // With nothing playing the same station shows pills: the first four of its five tags, so "news"
  // is left out.
  EXPECT_EQ(radioStationRows({full}, {}, std::nullopt, {})[0].pills,
            (QStringList{"Pop", "Dance Hits", "Rock", "Jazz"}));

  // Only a directory station of the player marks a row: by its custom sid, else its guide id.
  data::LiveStream iptv = playing;
  // The copy keeps the matching custom sid, so the stream type alone makes the check fail.
  iptv.streamType = "radio";
  EXPECT_FALSE(isNowPlaying(iptv, full));
  data::LiveStream byGuideId;
  byGuideId.streamType = "radio_browser";
  byGuideId.epgChannelId = "u1";
  EXPECT_TRUE(isNowPlaying(byGuideId, full));
  EXPECT_FALSE(isNowPlaying(std::nullopt, full));
}

TEST(RadioBrowseRows, CountryAndGenreRows) {
  const auto countries =
      radioCountryRows({{.name = "Romania", .iso31661 = "RO", .stationcount = 5000},
                        {.name = "X", .iso31661 = "XZ"}},
                       RadioBrowserCountry{.name = "Romania", .iso31661 = "RO"});
  EXPECT_EQ(countries[0].countLabel, "5000 posturi");
  EXPECT_TRUE(countries[0].selected);
  EXPECT_EQ(countries[1].countLabel, "0 posturi");
  EXPECT_FALSE(countries[1].selected);

  // A genre without a count shows "0", as rock does, but manele shows a star in its place. Only
  // the name is given for the selected genre, and that is enough to mark the pop row.
  const auto genres =
      radioGenreRows({{.name = "manele"}, {.name = "rock"}, {.name = "pop", .stationcount = 9}},
                     RadioBrowserTag{.name = "pop"});
  EXPECT_EQ(genres[0].countLabel, "★");
  EXPECT_EQ(genres[0].title, "Manele");
  EXPECT_EQ(genres[1].countLabel, "0");
  EXPECT_EQ(genres[2].countLabel, "9");
  EXPECT_TRUE(genres[2].selected);
  EXPECT_FALSE(genres[0].selected);
}

// The view model over the real browse state, a temporary database and the loopback directory.
class RadioBrowserViewModelTest : public ::testing::Test {
 protected:
  RadioBrowserViewModelTest() {
    repository =
        std::make_shared<RadioBrowserRepository>(1, f.database, f.options({0, 1}, -1), f.clock);
    // This must be in place before a view model sends its first request, so that the requests go
    // to the test's own server.
    repository->client().addRequestInterceptor(f.toPanel());
    // The browse state and the tests share this one repository. The playback provider holds a null
    // pointer, so these tests run without a player.
    container = std::make_unique<support::state::ProviderContainer>(
        std::vector<support::state::ProviderOverride>{
            radioBrowserRepositoryProvider.overrideWithValue(repository),
            radioPlaybackProvider.overrideWithValue(std::shared_ptr<RadioPlaybackNotifier>())});
  }

  // Declared first and so destroyed last: the repository is built on this fixture's database and
  // clock, and the container goes before both.
  test::RadioFixture f;
  std::shared_ptr<RadioBrowserRepository> repository;
  std::unique_ptr<support::state::ProviderContainer> container;
};

TEST_F(RadioBrowserViewModelTest, TheListsFollowTheModeAndAFavouriteChangesOneRow) {
  RadioBrowserViewModel vm(*container);
  // The call returns when the load is over, so the rows can be read at once without polling.
  blockingWait(vm.chooseModeNow(Mode::Top));
  EXPECT_EQ(vm.mode(), static_cast<int>(Mode::Top));
  const int count = vm.stationRows().count();
  // The toggle below uses row 3, so a short list has to stop the test here.
  ASSERT_GT(count, 10);
  EXPECT_EQ(vm.stationRows().rows()[0].title.left(3), "1. ");
  EXPECT_EQ(vm.stationAt(0)->stationuuid, vm.stationRows().rows()[0].stationId.toStdString());
  // An index one past the last row gives an empty optional.
  EXPECT_FALSE(vm.stationAt(count));

  // A toggle changes that row in place: no reset, no row added or removed.
  QSignalSpy resets(vm.stations(), &QAbstractItemModel::modelReset);
  // The spies are made after the load, so the signals of filling the list do not count.
  QSignalSpy inserted(vm.stations(), &QAbstractItemModel::rowsInserted);
  QSignalSpy changedRows(vm.stations(), &QAbstractItemModel::dataChanged);
  QSignalSpy toggled(&vm, &RadioBrowserViewModel::favoriteToggled);
  // The result is the new state, true for added and false for removed, and the signal carries the
  // same value.
  EXPECT_TRUE(blockingWait(vm.toggleFavoriteNow(*vm.stationAt(3))));
  EXPECT_TRUE(vm.stationRows().rows()[3].favorite);
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(inserted.count(), 0);
  ASSERT_EQ(changedRows.count(), 1);
  // The first and last changed index both point to row 3, so the change covers that row alone.
  EXPECT_EQ(changedRows[0][0].value<QModelIndex>().row(), 3);
  EXPECT_EQ(changedRows[0][1].value<QModelIndex>().row(), 3);
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_TRUE(toggled[0][0].toBool());

  blockingWait(vm.chooseModeNow(Mode::Favorites));
  ASSERT_EQ(vm.stationRows().count(), 1);
  EXPECT_TRUE(vm.stationRows().rows()[0].favorite);
  // In this mode removing the mark also removes the row, without choosing the mode again; in the
  // top list the row stayed.
  EXPECT_FALSE(blockingWait(vm.toggleFavoriteNow(*vm.stationAt(0))));
  EXPECT_EQ(vm.stationRows().count(), 0);

  blockingWait(vm.chooseModeNow(Mode::Countries));
  ASSERT_GT(vm.countryRows().count(), 2);
  EXPECT_EQ(vm.countryRows().rows()[0].name, "Romania");  // first under every order
  EXPECT_EQ(vm.countryRows().rows()[0].countLabel, "5000 posturi");
  blockingWait(vm.chooseModeNow(Mode::Genres));
  ASSERT_GT(vm.genreRows().count(), 2);
  EXPECT_EQ(vm.genreRows().rows()[1].title, "Manele");  // the special genre keeps second place
}

TEST_F(RadioBrowserViewModelTest, TheFavouriteMarksStartFromTheAccountsFavourites) {
  // The uuid must be that of the first station in the top list, which a check below confirms
  // before the marks are read.
  const RadioBrowserStation kept{.stationuuid = "9617a958-0601-11e8-ae97-000000000000",
                                 .name = "Radio 0",
                                 .url = "http://127.0.0.1/radio/0.mp3"};
  // The favourite is stored before the view model exists, so it can learn of it only by reading
  // the favourites at its start.
  ASSERT_TRUE(blockingWait(container->notifier(radioBrowserUiProvider).toggleFavorite(kept)));
  RadioBrowserViewModel vm(*container);
  // The ids arrive some time after construction, so the test waits for them before it loads the
  // list.
  ASSERT_TRUE(f.waitFor([&] { return !vm.favoriteIds().empty(); }));
  blockingWait(vm.chooseModeNow(Mode::Top));
  ASSERT_GT(vm.stationRows().count(), 0);
  EXPECT_EQ(vm.stationRows().rows()[0].stationId.toStdString(), kept.stationuuid);
  EXPECT_TRUE(vm.stationRows().rows()[0].favorite);
  // The second row guards against marking every station once favourites exist.
  EXPECT_FALSE(vm.stationRows().rows()[1].favorite);
}

}  // namespace
}  // namespace tarvio::radio
