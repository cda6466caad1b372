/*
 * Checks how live categories are shown and which entries are kept out of the channel lists. A
 * category's raw name is parsed for a country or topic prefix, which gives a display name, an icon
 * or both. On the operator's panel two tables, keyed by category id, take precedence over that
 * parsing. The remaining tests cover radio detection, by category, stream type and name, and the
 * recognition of rows that are only decoration.
 */
#include "catalogue/live_category_presentation.h"

#include <set>

#include <gtest/gtest.h>

#include "catalogue/live_category_overrides.h"
#include "catalogue/live_separator_detector.h"
#include "catalogue/radio_detector.h"

namespace tarvio::catalogue {

using data::LiveCategory;
using data::LiveStream;

namespace {

constexpr const char* kHost = "https://img.example";
// The two contexts differ in the panel flag alone, so any difference in a result comes from the
// override tables.
const LiveCategoryPresentationContext kOperator{.iconHost = kHost, .operatorPanel = true};
const LiveCategoryPresentationContext kOtherPanel{.iconHost = kHost, .operatorPanel = false};

// Builds the whole expected address from the icon word, so the cases compare complete addresses
// and not just file names.
std::string custom(const char* word) {
  return std::string(kHost) + "/assets/cat-icons-custom/" + word + ".png";
}
const std::string kRomaniaIcon = std::string(kHost) + "/assets/cat-icons-ro-test/cat-ro-full-e.png";

LiveCategory category(std::string id, std::string name, std::optional<std::string> image = {}) {
  return LiveCategory{.categoryId = std::move(id),
                      .categoryName = std::move(name),
                      .categoryImage = std::move(image)};
}

}  // namespace

TEST(LiveCategoryPresentation, NamesAndIconsFromThePanelsNames) {
  // nullopt means that the parser has nothing to offer, which leaves the category's own name or
  // image in place.
  struct Case {
    const char* raw;
    std::optional<std::string> name;
    std::optional<std::string> icon;
  };
  // Name and icon are decided apart from each other. Stars are cut before the prefix is read, yet
  // stars alone are no reason for a new name. Some prefixes are cut from the name and others stay,
  // while both kinds give an icon. An unknown code in brackets gives neither. Runs of spaces
  // shrink to one, and a name that is nothing but the prefix is kept, in capitals.
  const Case cases[] = {
      {"\u2730 RO - Sport \u2730", "Sport", kRomaniaIcon},
      {"[RO] Filme", "[RO] Filme", kRomaniaIcon},
      {"[XY] Filme", std::nullopt, std::nullopt},
      {"[ ex - yu ] Filmovi", "[ ex - yu ] Filmovi", custom("ex-yu")},
      {"Albania", "Albania", custom("albania")},
      {"Romania - Filme", "Romania - Filme", kRomaniaIcon},
      {"Deutsch - Sport", "Sport", custom("deutsch")},
      {"England - Premier League", "England - Premier League", custom("uk")},
      {"HU-Sport", "Sport", custom("hu")},
      {"Italy - Calcio", "Calcio", custom("italy")},
      {"EX-YU  Sport", "Sport", custom("ex-yu")},
      {"ex-yu", "EX-YU", custom("ex-yu")},
      {"Ex-Yu", "EX-YU", custom("ex-yu")},
      {"SPORT   Fotbal", "Sport Fotbal", custom("sport")},
      {"Adult Zone", "Adult Zone", custom("adult")},
      {"\u2730 Filme \u2730", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" \u2730 ", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(parseLiveCategoryDisplayName(c.raw), c.name);
    EXPECT_EQ(parseLiveCategoryIconUrl(c.raw, kHost), c.icon);
    EXPECT_EQ(parseLiveCategoryIconUrl(c.raw, ""), std::nullopt);  // no host, no icon
  }
}

TEST(LiveCategoryPresentation, OverridesOnTheOperatorsPanelOnly) {
  // The id decides here: the raw name would lead to the UK icon, but the tables give 2909 another
  // name and the German icon.
  const auto de = applyLiveCategoryPresentation(category("2909", "SPORTS UK"), kOperator);
  EXPECT_EQ(de.categoryName, "[DE] HD+");
  EXPECT_EQ(de.categoryImage, custom("deutsch"));
  // An image the panel sent is kept, while the name is still replaced.
  const auto own =
      applyLiveCategoryPresentation(category("2909", "X", "http://p/own.png"), kOperator);
  EXPECT_EQ(own.categoryName, "[DE] HD+");
  EXPECT_EQ(own.categoryImage, "http://p/own.png");
  EXPECT_EQ(applyLiveCategoryPresentation(category("2990", "whatever"), kOperator).categoryImage,
            kRomaniaIcon);

  // Another panel's category 2909 is its own.
  const auto other = applyLiveCategoryPresentation(category("2909", "SPORTS UK"), kOtherPanel);
  EXPECT_EQ(other, category("2909", "SPORTS UK"));
  // Without the tables the name is parsed, so the same id now gets the icon that its own text asks
  // for.
  const auto parsed = applyLiveCategoryPresentation(category("2909", "[UK] Sport"), kOtherPanel);
  EXPECT_EQ(parsed.categoryImage, custom("uk"));

  // A virtual category is left alone even on the operator's panel, although its name has a prefix
  // that would be cut from a real one.
  auto favourites = category("__favorites__", "RO - Favorites");
  favourites.isVirtual = true;
  EXPECT_EQ(applyLiveCategoryPresentation(favourites, kOperator), favourites);
  // Without an icon host a rule that only names an icon leaves the category as it is.
  EXPECT_EQ(applyLiveCategoryPresentation(category("1", "[RO] Filme"), {}),
            category("1", "[RO] Filme"));
}

TEST(LiveCategoryPresentation, BothOverrideTablesCoverTheSameIds) {
  // The argument picks the table: false for names, true for icon words. An id present in only one
  // of them would change a category's name without its icon, or the reverse.
  const auto names = liveCategoryOverrideIds(false);
  const auto icons = liveCategoryOverrideIds(true);
  EXPECT_EQ(names.size(), 210u);
  EXPECT_EQ(names, icons);
  std::set<std::string> words;
  // Reading the result without a check is sound here because the ids come from the icon table
  // itself. The set then counts different words, 36 for 210 categories.
  for (const auto& id : icons) words.insert(*liveCategoryIconWordOverrideFor(id));
  EXPECT_EQ(words.size(), 36u);
  EXPECT_EQ(liveCategoryIconWordOverrideFor("3070"), std::nullopt);
  // The whole id has to match: digits followed by a letter find nothing, and neither does an empty
  // id.
  EXPECT_EQ(liveCategoryDisplayNameOverrideFor("24x"), std::nullopt);
  EXPECT_EQ(liveCategoryDisplayNameOverrideFor(""), std::nullopt);
  EXPECT_EQ(liveCategoryDisplayNameOverrideFor("3063"), "[UK] General  HEVC");
}

TEST(RadioDetection, CategoriesAndStreams) {
  EXPECT_TRUE(RadioDetector::isRadioCategoryName("Radiouri"));
  EXPECT_TRUE(RadioDetector::isRadioCategoryName("Radiografie"));  // inside words, on purpose
  EXPECT_TRUE(RadioDetector::isRadioCategoryName("Hits FM"));
  // FM counts as a word of its own, not as the start of a longer one.
  EXPECT_FALSE(RadioDetector::isRadioCategoryName("FMTV"));
  // The name alone would make this a radio category; being virtual rules it out.
  auto virtualRadio =
      LiveCategory{.categoryId = "__recent__", .categoryName = "Radio", .isVirtual = true};
  EXPECT_FALSE(RadioDetector::isRadioCategory(virtualRadio));

  LiveStream typed{.name = "Kiss", .streamType = "Radio", .streamId = 1, .categoryId = "5"};
  // The next two streams differ in the EPG id alone. An FM name without one is taken for radio,
  // while a stream with guide data is kept.
  LiveStream bare{
      .name = "Kiss FM", .streamId = 2, .streamIcon = "http://l/k.png", .categoryId = "5"};
  LiveStream full{.name = "Kiss FM",
                  .streamId = 3,
                  .streamIcon = "http://l/k.png",
                  .epgChannelId = "kiss.ro",
                  .categoryId = "5"};
  LiveStream inRadioCategory{.name = "Europa", .streamId = 4, .categoryId = "6"};
  LiveStream tv{.name = "Pro TV", .streamId = 5, .categoryId = "5"};
  // Stream 4 says nothing about radio itself and is dropped for the name that the map gives its
  // category. The streams that remain keep their order.
  const auto kept = RadioDetector::excludeRadioStreams({typed, bare, full, inRadioCategory, tv},
                                                       {{"5", "Generale"}, {"6", "Radiouri"}});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].streamId, 3);
  EXPECT_EQ(kept[1].streamId, 5);
  // With no map at hand the category name stored in the stream is used.
  LiveStream ownCategory{.name = "X", .streamId = 6, .categoryName = "Radio RO"};
  EXPECT_TRUE(RadioDetector::isRadioStream(ownCategory, nullptr));
}

TEST(LiveSeparators, DecorativeRows) {
  // Two signs are enough, alike or not, and so is a text framed by them on both sides. Empty and
  // blank names count as well. A single sign, or signs on one side only, is not enough, so
  // channels with such names stay in the list.
  for (const char* name :
       {"-----", "= = =", "===== SPORT =====", "", "   ", "\u2022\u2022", "~+"}) {
    EXPECT_TRUE(LiveSeparatorDetector::isSeparatorName(name)) << name;
  }
  for (const char* name : {"Sport", "-", "== Sport", "Pro TV ==="}) {
    EXPECT_FALSE(LiveSeparatorDetector::isSeparatorName(name)) << name;
  }
}

}  // namespace tarvio::catalogue
