/*
 * Checks the text folding behind search, title matching and name sorting, and the small
 * genre-browse records. foldForSearch is the base: searchTextContains folds both text and query
 * with it, and titleMatchKey folds a title once its closing parenthesis is gone. Two tests compare
 * a direct implementation with a slower reference, over a range of code points and over random
 * titles. Sorting stands apart, as it compares the names unfolded.
 */
#include "data/search/search_folding.h"

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "data/records/home_genre_browse_data.h"
#include "data/search/name_sort.h"
#include "support/text/text_functions.h"

using namespace tarvio::data;

TEST(FoldForSearch, FoldsRomanianAndAccentsAndSpaces) {
  struct Case {
    const char* name;
    const char* text;
    const char* folded;
  };
  // Folding lower-cases, strips the listed accents and turns each run of white space into one
  // space, with none at the ends. Letters such as ß and Ø are lower-cased but not replaced by
  // plain ones. "İ" becomes i plus a combining dot, which stays, and a broken byte becomes U+FFFD.
  const Case cases[] = {
      {"comma letters, padded", "  ȘTEFAN   și ţara ", "stefan si tara"},
      {"cedilla letters", "ŞTEFAN şi Ţara", "stefan si tara"},
      {"plain ascii", "  Stefan\tSI\n\ntara  ", "stefan si tara"},
      {"every a", "ĂÂÁÀÄÃÅ ăâáàäãå", "aaaaaaa aaaaaaa"},
      {"every i e o u", "ÎÍÌÏ ÉÈÊË ÓÒÔÖÕ ÚÙÛÜ", "iiii eeee ooooo uuuu"},
      {"n c t s", "Ñ ç Ț ţ Ș ş", "n c t t s s"},
      {"punctuation and digits stay", "Film-2: Partea.1 (2019)", "film-2: partea.1 (2019)"},
      {"only lower-cased", "STRAßE ØRESUND МОСКВА", "straße øresund москва"},
      {"unicode spaces", "\u00a0Ana\u2003\u2003are\u3000mere\u2028", "ana are mere"},
      {"emoji passes whole", "Ăla 😀 Film", "ala 😀 film"},
      {"dotted capital I", "İSTANBUL", "i\u0307stanbul"},
      {"bad UTF-8 byte", "Ș\xff  X", "s\ufffd x"},
      {"blank", " \t\n ", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(foldForSearch(c.text), c.folded);
  }
}

// The UTF-8 walker must give what the QString path gives for every code point; text that is not
// UTF-8 takes the QString path, so an invalid byte at the end makes the reference. Planes 0 and 1
// hold every letter with a case mapping and every space.
TEST(FoldForSearch, AgreesWithQStringForEveryCodePoint) {
  const QString replacement(QChar(0xFFFD));
  int mismatches = 0;
  for (char32_t cp = 1; cp <= 0x1FFFF; ++cp) {
    // Surrogates are not characters on their own and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    // A letter on each side keeps a white-space code point from being trimmed away, so its
    // conversion to a plain space is tested too.
    const std::string text = "x" + QString::fromUcs4(&cp, 1).toStdString() + "Y";
    const std::string fast = foldForSearch(text);
    const std::string reference = foldForSearch(text + "\xff");
    // The reference ends in U+FFFD for the added bad byte, so the same mark is appended to the
    // fast result before comparing. Each mismatch is counted but only the first five are printed.
    if (reference != fast + replacement.toStdString() && ++mismatches <= 5) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp) << ": " << fast << " vs "
                    << reference;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SearchTextContains, MatchesFoldedRuns) {
  struct Case {
    const char* name;
    const char* text;
    const char* query;
    bool contains;
  };
  // After folding, the query must occur as one unbroken run: "ana mere" is not found in "ana are
  // mere". A blank query folds to nothing and so matches any text, even an empty one.
  const Case cases[] = {
      {"query without diacritics", "Ștefan cel Mare", "stefan cel", true},
      {"query with diacritics", "Stefan cel Mare", "ȘTEFAN", true},
      {"cedilla text, comma query", "Ţara mea", "țara", true},
      {"spaces in the query collapse", "Ana are mere", "  ana    are ", true},
      {"not a run", "Ana are mere", "ana mere", false},
      {"blank query matches all", "Ana", "   ", true},
      {"empty text, empty query", "", "", true},
      {"empty text, a query", "", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(searchTextContains(c.text, c.query), c.contains);
  }
}

TEST(TitleMatchKey, DropsOnlyAClosingParenthesisAndFolds) {
  struct Case {
    const char* title;
    const char* key;
  };
  // Only the last group goes, so "A (b) (c)" keeps "(b)". The group may not contain a closing
  // parenthesis, which is why "Name (a(b))" stays whole. A title that is nothing but a group gives
  // an empty key.
  const Case cases[] = {
      {"  Ăla (2019) ", "ala"},
      {"ŞTEFAN cel Mare (HD)", "stefan cel mare"},
      {"Film\t(2019)", "film"},
      {"A (b) (c)", "a (b)"},
      {"Name (a(b))", "name (a(b))"},
      {"(2019) Film", "(2019) film"},
      {"Film ()", "film"},
      {"(2019)", ""},
      {")", ")"},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(titleMatchKey(c.title), c.key);
  }
  // The relation holds in both directions, whichever key is the longer.
  EXPECT_TRUE(titleKeysRelated("film", "film extended"));
  EXPECT_TRUE(titleKeysRelated("film extended", "film"));
  EXPECT_FALSE(titleKeysRelated("film", "fil m"));
}

// The key once came from std::regex_replace of R"(\s*\([^)]*\)\s*$)" on the trimmed title;
// stored namesakes must keep matching as they did.
TEST(TitleMatchKey, AgreesWithTheRegularExpressionItReplaced) {
  const std::regex trailing(R"(\s*\([^)]*\)\s*$)");
  // Few pieces, rich in parentheses and white space, make nested, unclosed and repeated groups
  // frequent; "Ă" adds a letter of two bytes.
  const std::vector<std::string> pieces{"a", "b", " ", "(", ")", "\t", "Ă"};
  // A fixed seed makes a failing title come up again on the next run.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int i = 0; i < 5000; ++i) {
    std::string title;
    for (int n = length(random); n > 0; --n) title += pieces[pick(random)];
    const std::string trimmed = tarvio::support::text::trimmed(title);
    SCOPED_TRACE(title);
    // The expression drops the group but does not fold, so its result is folded before the
    // comparison.
    ASSERT_EQ(titleMatchKey(title), foldForSearch(std::regex_replace(trimmed, trailing, "")));
  }
}

TEST(SortByNameIfEnabled, ComparesUtf16CodeUnits) {
  struct Named {
    std::string name;
    int tag;
    bool operator==(const Named&) const = default;
  };
  // The two "Zeta" entries differ only in their tag, which shows whether equal names keep their
  // order.
  const std::vector<Named> input = {
      {"alpha", 1},           {"Zeta", 2}, {"Ăla", 3}, {"Ala", 4}, {"zulu", 5}, {"\uff21 wide", 6},
      {"\U0001F600 face", 7}, {"Zeta", 8},
  };
  const auto sorted = sortByNameIfEnabled(input, &Named::name, true);
  std::vector<int> tags;
  for (const auto& n : sorted) tags.push_back(n.tag);
  // Upper case before lower case, "Ă" after "z", a surrogate pair (D83D) before U+FF21 although
  // its code point is larger; equal names keep their order.
  EXPECT_EQ(tags, (std::vector<int>{4, 2, 8, 1, 5, 3, 7, 6}));

  // The name can come from a function as well as from a member pointer.
  const auto unsorted = sortByNameIfEnabled(
      input, [](const Named& n) { return n.name; }, false);
  EXPECT_EQ(unsorted, input);
  // With sorting off the result is still a separate copy, so changing it leaves the input alone.
  EXPECT_NE(unsorted.data(), input.data());
}

TEST(HomeGenreBrowse, EmptinessAndSortKey) {
  EXPECT_TRUE(HomeGenreBrowseData{}.isEmpty());
  // A recommendations row counts by being present, even when it holds nothing.
  EXPECT_FALSE(HomeGenreBrowseData{.recommendations = HomeGenreBrowseRow{}}.isEmpty());
  EXPECT_FALSE(HomeGenreBrowseData{.rows = {HomeGenreBrowseRow{.label = "Drama"}}}.isEmpty());

  // The key is the film's added time or the series' last change, and 0 when the item holds
  // neither.
  EXPECT_EQ((HomeGenreBrowseItem{.movie = VodStream{.added = 42}}).sortKey(), 42);
  EXPECT_EQ((HomeGenreBrowseItem{.series = SeriesListItem{.lastModified = 7}}).sortKey(), 7);
  EXPECT_EQ(HomeGenreBrowseItem{}.sortKey(), 0);
}
