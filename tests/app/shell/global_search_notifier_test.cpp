#include "shell/global_search_notifier.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "data/local/parental_settings_dao.h"
#include "frame/playback_handoff_providers.h"
#include "frame/service_providers.h"
#include "playback/global_playback_gate.h"
#include "shell/global_search_providers.h"
#include "shell/global_search_view_model.h"
#include "support/router/router.h"

using namespace tarvio;
using shell::GlobalSearchNotifier;
using shell::GlobalSearchViewModel;

namespace {

data::LiveStream channel(std::int64_t id, std::string name, std::string category,
                         std::int64_t num = 1) {
  data::LiveStream s;
  s.streamId = id;
  s.name = std::move(name);
  s.categoryName = std::move(category);
  s.num = num;
  return s;
}

data::VodStream movie(std::int64_t id, std::string name) {
  data::VodStream m;
  m.streamId = id;
  m.name = std::move(name);
  return m;
}

data::SeriesListItem series(std::int64_t id, std::string name, std::string genre) {
  data::SeriesListItem s;
  s.seriesId = id;
  s.name = std::move(name);
  s.genre = std::move(genre);
  return s;
}

TEST(GlobalSearchNotifier, LiveMatchesNameOrCategoryFoldedAndCapsAt80) {
  std::vector<data::LiveStream> all{channel(1, "Știri Pro", "România"),
                                    channel(2, "Sport 1", "Sport"), channel(3, "HBO", "Filme")};
  for (int i = 0; i < 100; ++i) all.push_back(channel(100 + i, "Kanal " + std::to_string(i), "X"));
  struct Case {
    const char* text;
    std::vector<std::int64_t> ids;
  };
  const Case cases[] = {{"stiri", {1}}, {"ROMANIA", {1}}, {"filme", {3}}, {"nimic", {}}};
  for (const auto& row : cases) {
    std::vector<std::int64_t> ids;
    for (const auto& s : GlobalSearchNotifier::matchLive(all, row.text)) ids.push_back(s.streamId);
    EXPECT_EQ(ids, row.ids) << row.text;
  }
  const auto many = GlobalSearchNotifier::matchLive(all, "kanal");
  ASSERT_EQ(many.size(), 80u);
  EXPECT_EQ(many.front().streamId, 100);
}

TEST(GlobalSearchNotifier, BlankTextGivesTheEmptyValueAndAFailingLookupOnlyEmptiesItsSection) {
  GlobalSearchNotifier::Sources sources;
  sources.allLive = [] {
    return std::make_shared<const std::vector<data::LiveStream>>(
        std::vector<data::LiveStream>{channel(1, "Pro TV", "Romania")});
  };
  sources.movies = [](const std::string&) {
    return std::optional<std::vector<data::VodStream>>();  // fails
  };
  sources.series = [](const std::string& text) {
    return std::optional<std::vector<data::SeriesListItem>>({series(7, "Pro " + text, "Dramă")});
  };
  GlobalSearchNotifier notifier([sources] { return sources; });
  notifier.search("  ");
  EXPECT_EQ(notifier.state(), shell::GlobalSearchResults{});
  notifier.search(" pro ");
  const auto& r = notifier.state();
  EXPECT_FALSE(r.isLoading);
  EXPECT_EQ(r.query, " pro ");
  EXPECT_EQ(r.live.size(), 1u);
  EXPECT_TRUE(r.movies.empty());
  ASSERT_EQ(r.series.size(), 1u);
  EXPECT_EQ(r.series[0].name, "Pro pro");  // the lookups get the trimmed text
  notifier.clear();
  EXPECT_EQ(notifier.state(), shell::GlobalSearchResults{});
}

class GlobalSearchScreenTest : public ::testing::Test, public shell::test::ShellFixture {};

// The page offscreen: the field has the focus, typing searches, a channel without a number shows
// its place, Down reaches the rows, OK on a movie opens its page, Escape pops back.
TEST_F(GlobalSearchScreenTest, TypingSearchingAndOpeningByKeys) {
  GlobalSearchNotifier::Sources sources;
  sources.allLive = [] {
    return std::make_shared<const std::vector<data::LiveStream>>(std::vector<data::LiveStream>{
        channel(1, "Film Now", "Filme", 5), channel(2, "Film Cafe", "Filme", 9),
        channel(3, "Film+", "Filme", 0)});
  };
  sources.movies = [](const std::string&) {
    return std::optional<std::vector<data::VodStream>>({movie(12, "Filmul")});
  };
  auto c = std::make_unique<support::state::ProviderContainer>(
      overrides({shell::globalSearchSourcesProvider.overrideWithValue(sources)}));
  ASSERT_TRUE(enterShell(*c));
  auto router = c->read(frame::appRouterProvider);
  router->go("/home");
  router->push("/search");
  GlobalSearchViewModel model(*c);
  auto* screen = showPage("qrc:/Tarvio/Shell/GlobalSearchScreen.qml",
                          {{"model", QVariant::fromValue(&model)}}, 1280, 720);
  ASSERT_NE(screen, nullptr) << loadError.toStdString();
  ASSERT_TRUE(waitFor([&] {
    return window.activeFocusItem() &&
           window.activeFocusItem()->objectName() == QLatin1String("globalSearchField");
  }));
  EXPECT_EQ(model.view(), "hint");

  for (char ch : std::string("filmx")) QTest::keyClick(&window, ch);
  QTest::keyClick(&window, Qt::Key_Backspace);
  EXPECT_EQ(model.text(), "film");
  EXPECT_EQ(model.view(), "results");
  const auto sections = model.sections();
  ASSERT_EQ(sections.size(), 2);
  const auto live = sections[0].toMap().value("rows").toList();
  ASSERT_EQ(live.size(), 3);
  EXPECT_EQ(live[2].toMap().value("number").toString(), "3");

  QTest::keyClick(&window, Qt::Key_Down);
  auto* results = screen->findChild<QQuickItem*>("searchResults");
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->hasActiveFocus());
  EXPECT_EQ(results->property("currentIndex").toInt(), 1);             // past the heading
  for (int i = 0; i < 4; ++i) QTest::keyClick(&window, Qt::Key_Down);  // to the movie
  EXPECT_EQ(results->property("currentIndex").toInt(), 5);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(router->location(), "/movies/12");
  router->pop();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(router->location(), "/home");
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Opening a channel result: the parental check first, then every other player stops before
// the live player opens on the whole result list at the row's place.
TEST_F(GlobalSearchScreenTest, OpeningALiveResultChecksParentalStopsOtherPlayersAndOpensThePlayer) {
  struct Case {
    const char* name;
    bool adultChannel;
    bool parentalOn;
    bool opens;
  };
  const Case cases[] = {
      {"plain channel, control on", false, true, true},
      {"adult channel, control off", true, false, true},
      {"adult channel, control on: never granted", true, true, false},
  };
  for (const Case& k : cases) {
    GlobalSearchNotifier::Sources sources;
    sources.allLive = [&k] {
      auto adult = channel(7, "Sport Late", "Sport", 4);
      adult.isAdult = k.adultChannel;
      return std::make_shared<const std::vector<data::LiveStream>>(std::vector<data::LiveStream>{
          channel(6, "Sport Extra", "Sport", 3), adult, channel(8, "Sport One", "Sport", 9)});
    };
    auto c = std::make_unique<support::state::ProviderContainer>(
        overrides({shell::globalSearchSourcesProvider.overrideWithValue(sources)}));
    ASSERT_TRUE(enterShell(*c));
    const auto accountId = c->read(frame::authProvider).session->account.id;
    data::ParentalSettingsDao parental(*c->read(frame::databaseHelperProvider));
    support::blockingWait(
        parental.saveConfig(accountId, data::ParentalConfig{.enabled = k.parentalOn}));

    std::vector<std::string> stopped;
    auto& gate = playback::GlobalPlaybackGate::instance();
    const auto record = [&stopped](std::string kind) {
      return [&stopped, kind]() -> QCoro::Task<void> {
        stopped.push_back(kind);
        co_return;
      };
    };
    gate.setPreviewStopCallback(record("preview"));
    gate.setVodPrefetchStopCallback(record("prefetch"));
    gate.setLiveStopCallback(record("live"));
    gate.setVodStopCallback(record("vod"));
    gate.setRadioStopCallback(record("radio"));

    auto router = c->read(frame::appRouterProvider);
    router->go("/home");
    router->push("/search");
    GlobalSearchViewModel model(*c);
    model.setText("sport");
    ASSERT_TRUE(waitFor([&] { return c->read(shell::globalSearchProvider).live.size() == 3; }))
        << k.name;
    model.open("live", 1);
    waitFor([&] { return router->location() == "/player"; }, k.opens ? 5000 : 300);

    const auto session = c->read(frame::playbackSessionProvider);
    if (k.opens) {
      EXPECT_EQ(stopped, (std::vector<std::string>{"preview", "prefetch", "vod", "radio"}))
          << k.name;
      EXPECT_EQ(router->location(), "/player") << k.name;
      ASSERT_TRUE(session.has_value()) << k.name;
      EXPECT_EQ(session->streams.size(), 3U) << k.name;
      EXPECT_EQ(session->index, 1) << k.name;
      EXPECT_EQ(session->streams[1].streamId, 7) << k.name;
    } else {
      EXPECT_TRUE(stopped.empty()) << k.name;
      EXPECT_EQ(router->location(), "/search") << k.name;
      EXPECT_FALSE(session.has_value()) << k.name;
    }
    const auto none = []() -> QCoro::Task<void> { co_return; };
    gate.setPreviewStopCallback(none);
    gate.setVodPrefetchStopCallback(none);
    gate.setLiveStopCallback(none);
    gate.setVodStopCallback(none);
    gate.setRadioStopCallback(none);
  }
}

}  // namespace
