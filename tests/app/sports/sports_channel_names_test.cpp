/*
 * Pins down how raw channel names become display names, search keys and priority tiers. The tables
 * run from the outermost function, which cleans a whole name, to the parts it can be understood
 * by: whole-token search, the table of known channels and the casing of a single word. The tier
 * cases then give streams that have a name and nothing else. The last test feeds very long or odd
 * names through the same functions.
 */
#include "sports/sports_channel_names.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "sports/preferred_romanian_sports_channels.h"
#include "sports/sports_token_set.h"

using namespace tarvio::sports;
using Tier = SportChannelPriorityTier;

// Known channels take their spelling from a table, which can add text: "QOR|FIFA WORLD CUP 1"
// comes out as "FIFA World Cup 1 HD". Other names lose prefixes, quality words and empty brackets
// and are then cased word by word. A number must match in full, so "Antena 10" does not turn into
// "Antena 1".
TEST(SportsChannelNames, DisplayNames) {
  struct Case {
    const char* name;
    const char* display;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"HD", "HD"},                      // only noise: the input trimmed
      {"  FHD | HEVC  ", "FHD | HEVC"},  // untouched by the later steps
      {"RO | DIGI SPORT 1 FHD", "Digi Sport 1"},
      {"RO | DIGI SPORT 1 FHD (HEVC)", "Digi Sport 1"},
      {"RO | DIGI SPORT 1 FHD (hevc)", "Digi Sport 1"},
      {"DIGI SPORT 1 RAW BACKUP", "Digi Sport 1"},
      {"Sport Klub 1 HD", "Klub 1"},
      {"Antena 1 Test", "Antena 1"},
      {"Antena 10", "Antena 10"},
      {"Eurosport 1 RO HD", "Eurosport 1 RO"},
      {"Eurosport România HD", "Eurosport România"},
      {"EUROSPORT ROMANIA", "Eurosport România"},
      {"★★ [UK] Sky Sports Main Event ( )", "UK Sky Sports Main Event"},
      {"RO: Prima Sport 2 HD", "Prima Sport 2"},
      {"romania:   test  Pro TV", "Pro TV"},
      {"QOR|FIFA WORLD CUP 1", "FIFA World Cup 1 HD"},
      {"{TVR 1} ( fhd )", "TVR 1"},
      {"BBC ONE", "BBC ONE"},  // short capitals stay
      {"ESPN 2", "Espn 2"},
      {"canal+ sport", "Canal+ Sport"},
      {"tv ro uk", "TV RO UK"},
      {"Digi Sport 1 ( ( ) )", "Digi Sport 1"},
      {"Digi Sport 10", "Digi Sport 10"},
      {"Sport TV România", "TV România"},
      {"ROMÂNIA TV", "România TV"},
      {"!!!", "!!!"},
      {"Canal \x01\x02 Sport", "Canal Sport"},
      {"Digi\u00A0Sport\u20031 HD", "Digi Sport 1"},  // no-break and wide spaces
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalizeSportsChannelName(c.name), c.display);
  }
}

TEST(SportsChannelNames, KeysAndTokens) {
  EXPECT_EQ(normalizeSportsChannelKey("RO | Digi Sport 1"), "digi sport 1");
  EXPECT_EQ(normalizeSportsChannelKey("Eurosport România HD"), "eurosport romania");
  EXPECT_EQ(normalizeSportsChannelKey("Canal+ Sport"), "canal  sport");  // inner runs stay
  // A name made of symbols alone has an empty key although its display name stays "!!!", so
  // callers must expect an empty key for a name that is not empty.
  EXPECT_EQ(normalizeSportsChannelKey("!!!"), "");

  struct Case {
    const char* text;
    const char* token;
    bool found;
  };
  // A token counts only between blanks or the ends of the text. In "tvr 1x tvr 1" the first hit
  // fails at the "x", and the search has to go on to the second.
  const Case cases[] = {
      {"tvr 1", "tvr 1", true},        {"tvr 1 hd", "tvr 1", true}, {"x tvr 1", "tvr 1", true},
      {"x tvr 1 y", "tvr 1", true},    {"tvr 10", "tvr 1", false},  {"xtvr 1", "tvr 1", false},
      {"tvr 1x tvr 1", "tvr 1", true}, {"", "tvr 1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.token);
    EXPECT_EQ(sportsTextHasToken(c.text, c.token), c.found);
    // The extra tokens must not change the answer. In "tvr 1 hd" the text runs along "tvr 1 hd x"
    // without completing it, and the shorter "tvr 1" must still be found.
    EXPECT_EQ(SportsTokenSet({"other", c.token, "tvr 1 hd x"}).anyIn(c.text), c.found);
  }
  EXPECT_TRUE(SportsTokenSet({"b c", "a"}).anyIn("x  b c"));  // after a run of blanks
  EXPECT_FALSE(SportsTokenSet({"b c"}).anyIn("x b cd"));
}

TEST(SportsChannelNames, TableByLengthAndTitleWords) {
  const auto& byLength = _canonicalRomanianSportsByLength();
  // The exact size guards the table: adding or removing a channel means changing this number too.
  ASSERT_EQ(byLength.size(), 27u);
  EXPECT_EQ(&byLength, &_canonicalRomanianSportsByLength());  // built once
  // Longest key first, so a specific name is tried before a shorter one that may sit inside it.
  // The two "fifa world cup" keys are both 19 characters long, and "tvr 1" with 5 closes the
  // table.
  EXPECT_EQ(byLength.front().key, "fifa world cup 1 hd");
  EXPECT_EQ(byLength[1].key, "fifa world cup 2 hd");
  EXPECT_EQ(byLength.back().key, "tvr 1");
  EXPECT_EQ(_lookupCanonicalDisplayName(""), "");
  EXPECT_EQ(_lookupCanonicalDisplayName("my fifa world cup 1 hd feed"), "FIFA World Cup 1 HD");
  EXPECT_EQ(_lookupCanonicalDisplayName("digi sport 1 extra"), "Digi Sport 1");

  struct Case {
    const char* word;
    const char* shown;
  };
  // Capitals stay in words of up to three letters, so "BBC" is kept while "ESPN" with four becomes
  // "Espn". The words "ro", "uk" and "tv" are raised to capitals, and brackets around a word are
  // dropped. Letters outside ASCII change case too, as "ROMÂNIA" and "ştiri" show.
  const Case cases[] = {{"BBC", "BBC"},         {"TV", "TV"},       {"1", "1"},
                        {"2024", "2024"},       {"ro", "RO"},       {"uk", "UK"},
                        {"tv", "TV"},           {"DIGI", "Digi"},   {"ESPN", "Espn"},
                        {"--", "--"},           {"(Sky)", "Sky"},   {"ÎN", "ÎN"},
                        {"ROMÂNIA", "România"}, {"ştiri", "Ştiri"}, {"Hd+", "Hd+"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(_titleWord(c.word), c.shown);
  }
}

TEST(SportsChannelNames, TierFor) {
  struct Case {
    const char* name;
    Tier tier;
  };
  // The tier depends on the whole name and not on the brand: "Eurosport România HD" is in the top
  // tier, "Eurosport 4K" one below. "Sport Klub 2" stays unknown although it contains the word
  // "Sport".
  const Case cases[] = {
      {"Prima Sport 3", Tier::romanianMax},
      {"RO | DIGI SPORT 2 FHD", Tier::romanianMax},
      {"Eurosport România HD", Tier::romanianMax},
      {"Arena Sport 1", Tier::romanianMedium},
      {"Sky Sports Main Event", Tier::international},
      {"Eurosport 4K", Tier::romanianMedium},
      {"Digi World", Tier::romanianMedium},
      {"Pro TV", Tier::unknown},
      {"Antena 3", Tier::unknown},
      {"Sport Klub 2", Tier::unknown},
      {"TVR 10", Tier::romanianMedium},
      {"Canal+ Sport 2", Tier::romanianMedium},  // the key has no "+": rule 4's "sport"
      {"", Tier::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tarvio::data::LiveStream stream;
    stream.name = c.name;
    EXPECT_EQ(PreferredRomanianSportsChannels::tierFor(stream), c.tier);
  }
  // The ranks must keep unknown channels below international ones for any ordering built on them.
  EXPECT_LT(sportChannelTierRank(Tier::unknown), sportChannelTierRank(Tier::international));
}

TEST(SportsChannelNames, BadNamesEndQuickly) {
  const std::string longName(10'000, 'a');
  const std::string symbols(10'000, '#');
  // 2,000 repeats of seven characters make 14,000 characters of nothing but quality words, so the
  // step that strips them has the most work and leaves nothing behind.
  const std::string noise = [] {
    std::string out;
    for (int i = 0; i < 2'000; ++i) out += "HD RAW ";
    return out;
  }();
  // Opens 3,000 brackets without closing one, the hard case for a step that looks for empty pairs.
  std::string parentheses;
  for (int i = 0; i < 3'000; ++i) parentheses += "( ";
  const std::string controls(5'000, '\x07');
  for (const std::string* name : std::initializer_list<const std::string*>{
           &longName, &symbols, &noise, &parentheses, &controls}) {
    const std::string shown = normalizeSportsChannelName(*name);
    // Even when the cleaning would remove everything, something is left to show in the list.
    EXPECT_FALSE(shown.empty());
    tarvio::data::LiveStream stream;
    stream.name = *name;
    EXPECT_EQ(PreferredRomanianSportsChannels::tierFor(stream), Tier::unknown);
  }
  EXPECT_EQ(normalizeSportsChannelName(symbols), symbols);
  // The input comes back trimmed when only noise was in it: the one blank at the end goes, so
  // 14,000 characters become 13,999.
  EXPECT_EQ(normalizeSportsChannelName(noise), std::string(noise.begin(), noise.end() - 1));
}
