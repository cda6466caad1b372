/*
 * These tests fix how the radio browser's state turns its stored lists into what the screen shows.
 * Each case fills a state by hand with stations, countries or tags, sets the mode, query, filters
 * or sort, and reads the matching visible list, which is worked out afresh from those fields. Two
 * table tests check the codec and bitrate predicates by themselves, and the last one covers the
 * title casing and icon choice for genre labels.
 */
#include "radio/radio_browser_ui_state.h"

#include <gtest/gtest.h>

#include "radio/radio_genre_labels.h"

namespace tarvio::radio {
namespace {

// The name equals the codec, so a test can check an order by name through the codec field.
RadioBrowserStation withCodec(const std::string& codec, std::int64_t bitrate = 128) {
  return {.stationuuid = codec + std::to_string(bitrate),
          .name = codec,
          .url = "http://a",
          .bitrate = bitrate,
          .codec = codec};
}

// Flattens each tag to "name:count", so one comparison covers order, spelling and count together.
std::vector<std::string> names(const std::vector<RadioBrowserTag>& tags) {
  std::vector<std::string> out;
  for (const auto& t : tags) out.push_back(t.name + ":" + std::to_string(t.stationcount));
  return out;
}

TEST(RadioBrowserUiState, CodecFilter) {
  // The codec is compared whole, after trimming and ignoring case: " AAC " passes the aac filter,
  // but "aac+" and "aacplus" do not, though both contain "aac". An empty codec passes any and
  // fails aac.
  const std::tuple<RadioCodecFilter, const char*, bool> cases[] = {
      {RadioCodecFilter::any, "", true},          {RadioCodecFilter::aac, "aac", true},
      {RadioCodecFilter::aac, " AAC ", true},     {RadioCodecFilter::aac, "aac+", false},
      {RadioCodecFilter::aac, "HE-AAC", false},   {RadioCodecFilter::aac, "aacplus", false},
      {RadioCodecFilter::aac, "", false},         {RadioCodecFilter::mp3, "MP3", true},
      {RadioCodecFilter::mp3, "MPEG", true},      {RadioCodecFilter::mp3, "mpeg-2", false},
      {RadioCodecFilter::flac, "FLAC", true},     {RadioCodecFilter::aacPlus, "AAC+", true},
      {RadioCodecFilter::aacPlus, "heaac", true}, {RadioCodecFilter::aacPlus, "aac", false},
      {RadioCodecFilter::ogg, "Opus", true},      {RadioCodecFilter::ogg, "vorbis", true},
      {RadioCodecFilter::ogg, "mp3", false},
  };
  for (const auto& [filter, codec, matches] : cases) {
    EXPECT_EQ(radioCodecMatches(filter, codec), matches)
        << static_cast<int>(filter) << " " << codec;
  }
}

TEST(RadioBrowserUiState, BitrateBuckets) {
  using F = RadioBitrateFilter;
  // Both ends of a range belong to it: 96 to 160 is around128 and 161 to 224 is around192. A rate
  // of 0 fails upTo64, and rates between ranges are not rounded to a neighbour: 240 fails both
  // around192 and from256.
  const std::tuple<F, std::int64_t, bool> cases[] = {
      {F::any, 0, true},          {F::upTo64, 0, false},      {F::upTo64, 64, true},
      {F::upTo64, 65, false},     {F::around128, 96, true},   {F::around128, 160, true},
      {F::around128, 95, false},  {F::around192, 161, true},  {F::around192, 224, true},
      {F::around192, 225, false}, {F::from256, 256, true},    {F::from256, 255, false},
      {F::around128, 80, false},  {F::around192, 240, false}, {F::from256, 240, false},
  };
  for (const auto& [filter, bitrate, matches] : cases) {
    EXPECT_EQ(radioBitrateMatches(filter, bitrate), matches)
        << static_cast<int>(filter) << " " << bitrate;
  }
}

TEST(RadioBrowserUiState, VisibleStationsFilterThenSort) {
  RadioBrowserUiState s;
  s.stations = {withCodec("AAC", 128),  withCodec("he-aac", 128), withCodec("mp3", 65),
                withCodec("mpeg", 160), withCodec("MPEG-2", 160), withCodec("", 240)};
  // The votes lift "mpeg" above "mp3", which is stored before it, so the next check proves a sort
  // and not just a filter.
  s.stations[3].votes = 9;
  s.codecFilter = RadioCodecFilter::mp3;
  auto visible = s.visibleStations();
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0].codec, "mpeg");
  // Both filters must pass: "mp3" at 65 drops out and "mpeg" at 160, the upper end, stays.
  s.bitrateFilter = RadioBitrateFilter::around128;
  EXPECT_EQ(s.visibleStations().size(), 1u);
  s.codecFilter = RadioCodecFilter::any;
  s.bitrateFilter = RadioBitrateFilter::any;
  EXPECT_EQ(s.visibleStations().size(), 6u);

  // Outside the top mode the query filters name, tags, country and code.
  s.stations[0].tags = "Jazz,Blues";
  s.query = " JAZZ ";
  EXPECT_EQ(s.visibleStations().size(), 6u);  // top: the query was a directory search
  s.mode = RadioBrowserBrowseMode::favorites;
  EXPECT_EQ(s.visibleStations().size(), 1u);
  s.query = "";
  // Lower-cased, "mpeg-2" sorts after "mpeg" and so leads in descending order. A plain byte
  // comparison would put "mpeg" first, as capitals sort before small letters.
  s.sort = RadioBrowserSort::nameDesc;
  EXPECT_EQ(s.visibleStations().front().codec, "MPEG-2");  // names compare lower-cased
  s.sort = RadioBrowserSort::defaultOrder;
  EXPECT_EQ(s.visibleStations().front().votes, 9);
  EXPECT_EQ(s.stations.front().codec, "AAC");  // the stored list keeps its order
}

TEST(RadioBrowserUiState, RomaniaLeadsUnderEveryOrder) {
  RadioBrowserUiState s;
  // Romania is stored second and is neither first nor last by name, so only countAsc would bring
  // it to the front without the special rule.
  s.countries = {{"Austria", "AT", 50}, {"Romania", "RO", 10}, {"Zambia", "ZM", 90}};
  for (const auto sort :
       {RadioBrowserSort::defaultOrder, RadioBrowserSort::nameAsc, RadioBrowserSort::nameDesc,
        RadioBrowserSort::countAsc, RadioBrowserSort::countDesc}) {
    s.sort = sort;
    const auto visible = s.visibleCountries();
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible[0].iso31661, "RO") << static_cast<int>(sort);
  }
  s.sort = RadioBrowserSort::nameDesc;
  // Behind Romania the chosen sort still holds, so Zambia comes before Austria.
  EXPECT_EQ(s.visibleCountries()[1].iso31661, "ZM");
  // "Zambia" does not contain "zm", so the match comes from the country code. Romania's lead does
  // not carry it past a query it fails.
  s.query = "zm";
  EXPECT_EQ(s.visibleCountries().size(), 1u);
}

TEST(RadioBrowserUiState, TheGenreManeleKeepsSecondPlace) {
  RadioBrowserUiState s;
  // With no tags loaded the genre is still offered, with a count of 0.
  EXPECT_EQ(names(s.visibleTags()), std::vector<std::string>{"manele:0"});
  // The two spellings merge into one entry that shows 120, not the sum of 150, and it stands ahead
  // of "rock" despite the lower count.
  s.tags = {{"pop", 900}, {"Manele", 30}, {"rock", 800}, {"manele", 120}, {"german", 5}};
  EXPECT_EQ(names(s.visibleTags()),
            (std::vector<std::string>{"pop:900", "manele:120", "rock:800", "german:5"}));
  s.query = "rock";
  EXPECT_EQ(names(s.visibleTags()), std::vector<std::string>{"rock:800"});
  // "german" contains "man" too. It takes first place with 5 stations because manele is held to
  // second, even with 120.
  s.query = "man";
  EXPECT_EQ(names(s.visibleTags()), (std::vector<std::string>{"german:5", "manele:120"}));
  s.query = "manele hits";
  EXPECT_TRUE(s.visibleTags().empty());
  s.tags = {{"manele", 120}, {"rock", 3}};
  // When no other tag matches, the entry is expected with a count of 0 although the list holds
  // 120; in the "man" case above it keeps its 120.
  s.query = "manel";
  EXPECT_EQ(names(s.visibleTags()), std::vector<std::string>{"manele:0"});
  EXPECT_TRUE(isManeleSpecialGenre({" Manele ", 1}));
  EXPECT_FALSE(isManeleSpecialGenre({"manele hits", 1}));
}

TEST(RadioBrowserUiState, CopyWithClearFlagsWin) {
  RadioBrowserUiState s;
  s = s.copyWith({.selectedCountry = RadioBrowserCountry{"Romania", "RO", 1},
                  .error = std::string("x"),
                  .query = std::string("q")});
  EXPECT_TRUE(s.selectedCountry);
  EXPECT_EQ(s.error, "x");
  // Each field gets both a new value and its clear flag, and the flag must win. Fields left out
  // keep their value, as the query does, so leaving one out cannot empty it.
  const auto cleared = s.copyWith({.selectedCountry = RadioBrowserCountry{"Germany", "DE", 1},
                                   .error = std::string("y"),
                                   .clearCountry = true,
                                   .clearError = true});
  EXPECT_FALSE(cleared.selectedCountry);
  EXPECT_FALSE(cleared.error);
  EXPECT_EQ(cleared.query, "q");
}

TEST(RadioGenreLabels, TitleCaseAndIcons) {
  // Runs of blanks, tabs included, shrink to one space, and letters after the first in a word
  // become small.
  EXPECT_EQ(radioGenreTitleCase("  hip \t  HOP  "), "Hip Hop");
  EXPECT_EQ(radioGenreTitleCase("a"), "A");
  EXPECT_EQ(radioGenreTitleCase("   "), "");
  const std::pair<const char*, const char*> icons[] = {
      {"manele", "music_note"},    {"classic rock", "electric_bolt"},
      {"k-pop", "star"},           {"hip hop", "mic"},
      {"kiss fm", "radio"},        {"schlager", "audiotrack"},
      {"Música", "library_music"}, {"80s", "history_toggle_off"},
      {"NEWS", "newspaper"},
  };
  for (const auto& [genre, icon] : icons) EXPECT_EQ(radioGenreIcon(genre), icon) << genre;
}

}  // namespace
}  // namespace tarvio::radio
