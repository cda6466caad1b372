/*
 * Checks the texts, sizes, colours and chips of the fullscreen bar by calling its static
 * functions, so no bar object is created. Each function turns plain input, such as an entry, a
 * time in seconds or a size, into a value to compare. Several of them report "nothing to show" as
 * an empty optional, while others return a dash, and the tests keep the two apart. The chip tests
 * build on the latency ones: the route chip takes its colour from the same tone function.
 */
#include "live/player_fullscreen_epg_bar.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTimeZone>

namespace tarvio::live {
namespace {

using Bar = PlayerFullscreenEpgBar;
using catalogue::LiveQualityTier;
using data::EpgEntry;

// Has no timestamps, so tests of the details line aren't affected by a time range; timed() adds
// them where they matter.
EpgEntry programme(std::string title = "Știri") {
  EpgEntry e;
  e.title = std::move(title);
  return e;
}

// A half hour from 1000 s.
EpgEntry timed(std::int64_t start = 1000, std::int64_t stop = 2800) {
  // The default length is 1800 s, which makes one percent 18 s; the progress cases below are
  // worked out from that.
  EpgEntry e = programme();
  e.startTimestamp = start;
  e.stopTimestamp = stop;
  return e;
}

QStringList labels(const std::vector<EpgBarChip>& chips) {
  QStringList out;
  for (const auto& chip : chips) out << chip.label;
  return out;
}

// The pointer leads into the given vector, so it is valid only as long as that vector lives and
// isn't changed. Null means there is no chip of that kind.
const EpgBarChip* chipOf(const std::vector<EpgBarChip>& chips, EpgBarChip::Kind kind) {
  for (const auto& chip : chips)
    if (chip.kind == kind) return &chip;
  return nullptr;
}

// Genre, year, rating and director are trimmed and joined in that order. The description is a
// fallback: a single one of these facts, as in the rating case, is enough to keep it out.
TEST(PlayerFullscreenEpgBar, MetaLineJoinsTheFactsOrCutsTheDescriptionAt52) {
  const std::string fiftyTwo(52, 'a');
  struct Case {
    const char* name;
    EpgEntry entry;
    std::optional<QString> meta;
  };
  EpgEntry all = programme();
  all.genre = " Film ";
  all.year = "1998";
  all.rating = "7.2";
  all.director = "Ana";
  all.description = "never shown";
  EpgEntry ratingOnly = programme();
  ratingOnly.rating = " 8 ";
  ratingOnly.description = "not shown";
  EpgEntry exact = programme();
  // 56 characters in all, but 52 after trimming. No ellipsis is expected, so the trimming has to
  // come before the length check.
  exact.description = "  " + fiftyTwo + "  ";
  EpgEntry longer = programme();
  longer.description = fiftyTwo + "b";
  EpgEntry blank = programme();
  // A blank rating must not leave a lone star behind, nor stop the fallback to the description,
  // which is blank here as well.
  blank.rating = "   ";
  blank.description = " \n ";
  EpgEntry huge = programme();
  // A description of 2^20 characters still has to come out as 52 and an ellipsis.
  huge.description = std::string(1 << 20, 'x');
  const std::vector<Case> cases{
      {"all four", all, QStringLiteral("Film · 1998 · ★ 7.2 · Ana")},
      {"rating only", ratingOnly, QStringLiteral("★ 8")},
      {"52 characters stay whole", exact, QString::fromStdString(fiftyTwo)},
      {"53 are cut", longer, QString::fromStdString(fiftyTwo) + QStringLiteral("…")},
      {"blank rating and description", blank, std::nullopt},
      {"a 1 MB description", huge, QString(52, QLatin1Char('x')) + QStringLiteral("…")},
  };
  for (const auto& c : cases) EXPECT_EQ(Bar::programMetaLine(c.entry), c.meta) << c.name;
}

TEST(PlayerFullscreenEpgBar, ExtraLineAndTitleOfAProgrammeOrNone) {
  EXPECT_EQ(Bar::programExtraLine(nullptr), std::nullopt);
  EXPECT_EQ(Bar::programTitle(nullptr), QStringLiteral("—"));
  // An empty title gives the same dash as a null programme, so callers needn't tell the two apart.
  const EpgEntry untitled = programme("");
  EXPECT_EQ(Bar::programTitle(&untitled), QStringLiteral("—"));
  const EpgEntry bare = programme();
  EXPECT_EQ(Bar::programExtraLine(&bare), std::nullopt) << "no range, no details: label alone";
  EpgEntry withTimes = timed(1'709'323'200, 1'709'325'000);
  withTimes.genre = "Știri";
  const std::optional<QString> extra = Bar::programExtraLine(&withTimes);
  ASSERT_TRUE(extra);
  EXPECT_TRUE(extra->endsWith(QStringLiteral(" · Știri"))) << extra->toStdString();
  // Compares with the entry's own range text instead of a fixed one, so the test doesn't depend on
  // the machine's time zone. The range comes first, the details after the separator.
  EXPECT_EQ(extra->section(QStringLiteral(" · "), 0, 0),
            QString::fromStdString(withTimes.timeRangeDisplay()));
  const EpgEntry html = programme("<b>Bold</b> &amp; more");
  EXPECT_EQ(Bar::programTitle(&html), QStringLiteral("<b>Bold</b> &amp; more"))
      << "the text as it came; the bar draws it as plain text";
}

TEST(PlayerFullscreenEpgBar, ProgressShowsOnlyAboveTwoPercent) {
  struct Case {
    const char* name;
    std::optional<EpgEntry> now;
    std::int64_t at;
    bool shown;
    int elapsed;
    int remaining;
  };
  // At 1036 s, 36 of 1800 s have passed, exactly 2 %, and the bar stays hidden; one second later
  // it shows, though both round to 2. A programme of zero length counts as not started, and one
  // long over stays at 100 and 0.
  const std::vector<Case> cases{
      {"no programme", std::nullopt, 2000, false, 0, 100},
      {"exactly 2 %", timed(), 1036, false, 2, 98},
      {"just above 2 %", timed(), 1037, true, 2, 98},
      {"half way", timed(), 1900, true, 50, 50},
      {"start not before end", timed(2800, 2800), 2800, false, 0, 100},
      {"over", timed(), 9000, true, 100, 0},
  };
  for (const auto& c : cases) {
    // The functions take a pointer, with null for no programme, so the optional is unwrapped here.
    const EpgEntry* now = c.now ? &*c.now : nullptr;
    EXPECT_EQ(Bar::showsProgress(now, c.at), c.shown) << c.name;
    EXPECT_EQ(Bar::elapsedPercent(now, c.at), c.elapsed) << c.name;
    EXPECT_EQ(Bar::remainingPercent(now, c.at), c.remaining) << c.name;
  }
}

TEST(PlayerFullscreenEpgBar, ResolutionAudioAndClockLabels) {
  // Each side is rounded to the nearest whole number: 1919.6 becomes 1920 and 1080.2 becomes 1080.
  // One zero side is enough for the dash.
  EXPECT_EQ(Bar::resolutionLabel(QSizeF(1919.6, 1080.2)), QStringLiteral("1920×1080"));
  EXPECT_EQ(Bar::resolutionLabel(QSizeF(0, 0)), QStringLiteral("—"));
  EXPECT_EQ(Bar::resolutionLabel(QSizeF(1280, 0)), QStringLiteral("—"));
  EXPECT_EQ(Bar::resolutionLabel(std::nullopt), QStringLiteral("—"));

  struct Case {
    std::optional<QString> text;
    std::optional<QString> label;
  };
  // Text that already begins with "audio:" in any case is trimmed and otherwise kept, so the
  // prefix isn't doubled. A bare codec string is turned into a readable name and given the prefix.
  // Blank text or a lone dash yields no label.
  const std::vector<Case> audio{
      {std::nullopt, std::nullopt},
      {QStringLiteral("   "), std::nullopt},
      {QStringLiteral(" — "), std::nullopt},
      {QStringLiteral("AUDIO: aac"), QStringLiteral("AUDIO: aac")},
      {QStringLiteral(" audio: E-AC-3 5.1 "), QStringLiteral("audio: E-AC-3 5.1")},
      {QStringLiteral("mp4a.40.2"), QStringLiteral("Audio: aac")},
  };
  for (const auto& c : audio) EXPECT_EQ(Bar::audioCodecLabel(c.text), c.label);

  // The 59 seconds are cut off, not rounded up to 09:06, and the hour keeps its leading zero.
  const QDateTime morning(QDate(2026, 3, 1), QTime(9, 5, 59));
  EXPECT_EQ(Bar::clockLabel(morning), QStringLiteral("09:05"));
  EXPECT_EQ(Bar::clockLabel(QDateTime(QDate(2026, 3, 1), QTime(21, 40))), QStringLiteral("21:40"));
}

// Both conditions must hold: 880 by 500 is narrow enough but wider than tall, and 900 by 1600 is
// upright but not below 900. A square such as 800 by 800 counts as compact.
TEST(PlayerFullscreenEpgBar, CompactWhenNotWiderThanTallAndNarrowerThan900) {
  EXPECT_TRUE(Bar::isCompact(800, 1200));
  EXPECT_TRUE(Bar::isCompact(800, 800));
  EXPECT_FALSE(Bar::isCompact(900, 1600)) << "900 is not narrower than 900";
  EXPECT_FALSE(Bar::isCompact(880, 500)) << "landscape";
  EXPECT_EQ(Bar::logoSize(true), 52);
  EXPECT_EQ(Bar::logoSize(false), 64);
}

// The lower edge belongs to the slower tone: 499 is Fast and 500 Slow, 1499 is Slow and 1500 Bad.
// An unknown latency has its own tone instead of counting as 0.
TEST(PlayerFullscreenEpgBar, LatencyTonesAtTheirEdges) {
  using Tone = Bar::LatencyTone;
  const std::vector<std::pair<std::optional<std::int64_t>, Tone>> cases{
      {0, Tone::Fast},    {499, Tone::Fast}, {500, Tone::Slow},
      {1499, Tone::Slow}, {1500, Tone::Bad}, {std::nullopt, Tone::None}};
  for (const auto& [ms, tone] : cases) {
    // The -1 just labels the case without a value in a failure message.
    EXPECT_EQ(Bar::latencyTone(ms), tone) << ms.value_or(-1);
  }
  EXPECT_NE(Bar::latencyColor(Tone::Fast), Bar::latencyColor(Tone::Slow));
  EXPECT_NE(Bar::latencyColor(Tone::Slow), Bar::latencyColor(Tone::Bad));
  EXPECT_NE(Bar::latencyColor(Tone::Bad), Bar::latencyColor(Tone::None));
  EXPECT_EQ(Bar::latencyText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(Bar::latencyText(612), QStringLiteral("612ms"));
}

TEST(PlayerFullscreenEpgBar, StatusChipsInTheirOrder) {
  struct Case {
    const char* name;
    Bar::Inputs in;
    QStringList labels;
  };
  Bar::Inputs family;
  family.channelId = 7;
  // Four tiers in mixed order: the chips must still come out in the fixed order from SD to FIBRA,
  // including SD and FHD, which this family lacks.
  family.qualityTiers = {LiveQualityTier::fibra, LiveQualityTier::h265, LiveQualityTier::uhd4k,
                         LiveQualityTier::hd};
  family.activeTier = LiveQualityTier::uhd4k;
  family.showQualityMode = true;
  family.autoQuality = true;
  family.adaptiveRouting = true;
  family.routeNumber = 2;
  family.routeLatencyMs = 610;
  family.channelHasArchive = true;
  Bar::Inputs single;
  single.channelId = 8;
  single.activeTier = LiveQualityTier::fhd;
  single.showQualityMode = false;
  Bar::Inputs none;
  none.channelId = 9;
  // Quality mode is on, but with no tiers even AUTO and MANUAL are left out. Route 0 likewise
  // gives no route chip although routing is on.
  none.showQualityMode = true;
  none.adaptiveRouting = true;
  none.routeNumber = 0;
  Bar::Inputs routingOff = family;
  // A copy of the family that keeps its route number and latency, so the missing "2" is due to
  // this switch alone.
  routingOff.adaptiveRouting = false;
  const std::vector<Case> cases{
      {"a family with a route",
       family,
       {"AUTO", "MANUAL", "SD", "HD", "FHD", "4K", "H265", "FIBRA", "2", "ARCHIVE", "#7"}},
      {"outside a family: the active tier alone", single, {"FHD", "ARCHIVE", "#8"}},
      {"no tiers and no active tier, route 0", none, {"ARCHIVE", "#9"}},
      {"adaptive routing off",
       routingOff,
       {"AUTO", "MANUAL", "SD", "HD", "FHD", "4K", "H265", "FIBRA", "ARCHIVE", "#7"}},
  };
  for (const auto& c : cases) EXPECT_EQ(labels(Bar::statusChips(c.in)), c.labels) << c.name;

  const std::vector<EpgBarChip> chips = Bar::statusChips(family);
  EXPECT_TRUE(chips[0].strong) << "AUTO selected";
  EXPECT_FALSE(chips[1].strong);
  // Indexes follow the label order checked above: 0 is AUTO, 1 MANUAL, and the tiers run from 2
  // (SD) to 7 (FIBRA). A new chip in front would shift them.
  const auto tier = [&chips](int i) { return chips[static_cast<std::size_t>(i)]; };
  EXPECT_FALSE(tier(2).available) << "SD is not in the family";
  EXPECT_TRUE(tier(3).available && !tier(3).strong) << "HD available, not active";
  EXPECT_TRUE(tier(5).available && tier(5).strong) << "4K active";
  const EpgBarChip* route = chipOf(chips, EpgBarChip::Kind::Route);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->detail, QStringLiteral("610ms"));
  // 610 ms lies between 500 and 1499, hence Slow.
  EXPECT_EQ(route->textColor, Bar::latencyColor(Bar::LatencyTone::Slow));
  EXPECT_TRUE(chipOf(chips, EpgBarChip::Kind::Archive)->strong);
  // The vector here is a temporary. The pointer into it is read within the same expression and
  // must not be stored for later.
  EXPECT_FALSE(chipOf(Bar::statusChips(single), EpgBarChip::Kind::Archive)->strong)
      << "the archive chip is always there, faint without one";
}

}  // namespace
}  // namespace tarvio::live
