/*
 * Checks the merge rules of ChannelEpgNotifier on its own, with no repositories behind it. Each
 * mergeMaps call takes the current and the next programmes by stream id and folds them into the
 * state already held, so the tests merge twice and look at what the second call kept or replaced.
 */
#include "frame/guide/channel_epg_notifier.h"

#include <gtest/gtest.h>

using namespace tarvio;
using data::EpgEntry;
using frame::ChannelEpgNotifier;

namespace {

constexpr std::int64_t kStart = 1'709'323'200;

// An untimed entry has zero for both times; a timed one lasts 1800 seconds from kStart.
EpgEntry entry(std::string title, bool timed, std::string source = "Xtream") {
  return EpgEntry{.title = std::move(title),
                  .startTimestamp = timed ? kStart : 0,
                  .stopTimestamp = timed ? kStart + 1800 : 0,
                  .source = std::move(source)};
}

// Both getters return null, so whatever is tested through this notifier has to work without a
// repository.
ChannelEpgNotifier bare() {
  return ChannelEpgNotifier([] { return std::shared_ptr<panel::EpgRepository>(); },
                            [] { return std::shared_ptr<catalogue::LiveRepository>(); }, {});
}

TEST(ChannelEpgNotifier, AMergeNeverRemovesAKnownProgrammeForABlankOrMissingOne) {
  struct Case {
    const char* name;
    std::optional<EpgEntry> answer;
    bool replaces;
  };
  const Case cases[] = {
      {"a titled programme replaces it", entry("News", true), true},
      {"a title without times replaces it", entry("News", false), true},
      {"times without a title replace it", entry("", true), true},
      {"no title and no times keep it", entry("", false), false},
      {"no answer keeps it", std::nullopt, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto notifier = bare();
    notifier.mergeMaps({{7, entry("Cached", true, "Cache")}}, {{7, entry("Later", true)}});
    // Stream 8 was never known, so its missing answer must not create an entry.
    notifier.mergeMaps({{7, tc.answer}, {8, std::nullopt}}, {{7, tc.answer}});
    const auto& s = notifier.state();
    // The answer is read only when it replaces, so the nullopt case is never dereferenced.
    EXPECT_EQ(s.nowByStream.at(7).title, tc.replaces ? tc.answer->title : "Cached");
    EXPECT_EQ(s.nextByStream.at(7).title, tc.replaces ? tc.answer->title : "Later");
    EXPECT_EQ(s.nowByStream.count(8), 0u);
    EXPECT_TRUE(s.hasLoaded);
    EXPECT_FALSE(s.isLoading);
  }
}

TEST(ChannelEpgNotifier, SourcesComeFromTheProgrammesOnAirThatNameOne) {
  auto notifier = bare();
  notifier.mergeMaps({{1, entry("A", true, "Cache")}, {2, entry("B", true, "")}}, {});
  notifier.mergeMaps({{1, entry("A2", true, "XMLTV")}, {3, std::nullopt}}, {});
  // Stream 1 moves from "Cache" to "XMLTV"; stream 2 has a blank source and stream 3 no programme,
  // so neither is listed.
  EXPECT_EQ(notifier.state().sourceByStream, (std::map<std::int64_t, std::string>{{1, "XMLTV"}}));
  notifier.clear();
  EXPECT_EQ(notifier.state(), frame::ChannelEpgState{});
}

}  // namespace
