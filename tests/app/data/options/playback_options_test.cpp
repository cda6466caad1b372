/*
 * Pins down how playback settings turn into stored text and back. Round trips go over the
 * StoredTexts tables, while literal texts and lists of odd inputs are checked against fromStored
 * and toStored. Reading never fails in these cases: a missing or unknown text gives the option's
 * default. The recovery timeout is stored as a number of seconds and has its own function and
 * test.
 */
#include "data/options/playback_options.h"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace tarvio::data {
namespace {

// Every member is written as its text and reads back as itself.
template <typename E>
void expectRoundTrip() {
  // The loop covers only what is in the table, so a member missing from it goes unnoticed here.
  for (const auto& entry : StoredTexts<E>::written) {
    SCOPED_TRACE(std::string(entry.text));
    EXPECT_EQ(fromStored<E>(toStored(entry.member)), entry.member);
  }
}

template <typename E>
struct ReadCase {
  // No value stands for a setting that was never stored, which is not the same input as an empty
  // text.
  std::optional<std::string_view> stored;
  E expected;
};

template <typename E>
void expectReads(std::initializer_list<ReadCase<E>> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::string(*c.stored) : std::string("<none>"));
    EXPECT_EQ(fromStored<E>(c.stored), c.expected);
  }
}

// The list is kept by hand: a new option type is covered only once it is added here.
TEST(PlaybackOptions, WrittenTextsReadBackAsTheirMembers) {
  expectRoundTrip<AspectRatioMode>();
  expectRoundTrip<BufferProfile>();
  expectRoundTrip<AudioOutputMode>();
  expectRoundTrip<StreamPreference>();
  expectRoundTrip<HdrPlaybackMode>();
  expectRoundTrip<DolbyVisionMode>();
  expectRoundTrip<DisplayRefreshMatchMode>();
  expectRoundTrip<StreamRecoveryMode>();
  expectRoundTrip<DpadChannelMode>();
  expectRoundTrip<PlayerQuickListOkMode>();
}

// A round trip still passes if a text is renamed on both sides, but rows already saved would then
// read as the default. The literals catch that. Styles are mixed, "low_latency" beside
// "preferHls", so a text cannot be worked out from the member's name.
TEST(PlaybackOptions, StoredTextsAreTheRowFormat) {
  EXPECT_EQ(toStored(BufferProfile::lowLatency), "low_latency");
  EXPECT_EQ(toStored(BufferProfile::maximumStability), "maximum_stability");
  EXPECT_EQ(toStored(AudioOutputMode::legacyExo), "legacy_exo");
  EXPECT_EQ(toStored(HdrPlaybackMode::forceSdr), "force_sdr");
  EXPECT_EQ(toStored(DisplayRefreshMatchMode::matchContent), "match");
  EXPECT_EQ(toStored(StreamPreference::preferHls), "preferHls");
  EXPECT_EQ(toStored(StreamPreference::automatic), "auto");
  EXPECT_EQ(toStored(AspectRatioMode::ratio16x9), "ratio16x9");
  EXPECT_EQ(toStored(AspectRatioMode::automatic), "auto");
  EXPECT_EQ(toStored(PlayerQuickListOkMode::previewThenFullscreen), "preview_then_fullscreen");
  EXPECT_EQ(toStored(DpadChannelMode::horizontal), "horizontal");
}

TEST(PlaybackOptions, OlderAndUnknownTextsReadAsTheTableSays) {
  using B = BufferProfile;
  // The first four texts are accepted when reading but are not what is written: lowLatency, for
  // one, is written as "low_latency". Matching is exact, so a capital letter or a leading space
  // gives the default.
  expectReads<B>({{"small", B::lowLatency},
                  {"medium", B::balanced},
                  {"large", B::largeBuffer},
                  {"ultra", B::maximumStability},
                  {"Medium", B::automatic},
                  {" balanced", B::automatic},
                  {"", B::automatic},
                  {std::nullopt, B::automatic}});
  using A = AspectRatioMode;
  expectReads<A>({{"fit", A::fitWidth},
                  {"fill", A::fillScreen},
                  {"zoom", A::zoom},
                  {"Zoom", A::automatic},
                  {"16:9", A::automatic},
                  {std::nullopt, A::automatic}});
  using D = DisplayRefreshMatchMode;
  // The member's own name is not a stored text: "matchContent" falls back to automatic.
  expectReads<D>({{"match", D::matchContent}, {"matchContent", D::automatic}});
  using V = DolbyVisionMode;
  expectReads<V>({{"off", V::off}, {"OFF", V::automatic}, {std::nullopt, V::automatic}});
  using H = HdrPlaybackMode;
  expectReads<H>({{"force_sdr", H::forceSdr}, {"forceSdr", H::automatic}});
  using O = AudioOutputMode;
  expectReads<O>({{"legacy_exo", O::legacyExo}, {"legacyExo", O::automatic}});
  using S = StreamPreference;
  expectReads<S>({{"preferTs", S::preferTs}, {"prefer_ts", S::automatic}});
  using R = StreamRecoveryMode;
  // The default differs by type. Recovery falls back to normal, the quick list to directFullscreen
  // and the channel keys to both, not to an automatic member.
  expectReads<R>(
      {{"aggressive", R::aggressive}, {"Aggressive", R::normal}, {std::nullopt, R::normal}});
  using Q = PlayerQuickListOkMode;
  expectReads<Q>({{std::nullopt, Q::directFullscreen}, {"preview", Q::directFullscreen}});
  using P = DpadChannelMode;
  expectReads<P>({{std::nullopt, P::both}, {"Vertical", P::both}, {"vertical", P::vertical}});
}

TEST(PlaybackOptions, RecoveryTimeoutReadsItsSecondsAndLabels) {
  using T = StreamRecoveryTimeout;
  // Only 5, 10, 15 and 30 are known. Others are not rounded to the nearest: 20 gives sec10, just
  // as 0, -5 and a missing value do.
  const std::pair<std::optional<int>, T> cases[] = {
      {5, T::sec5},   {10, T::sec10}, {15, T::sec15}, {30, T::sec30},
      {20, T::sec10}, {0, T::sec10},  {-5, T::sec10}, {std::nullopt, T::sec10}};
  for (const auto& [stored, expected] : cases) {
    // The trace needs a number, so the case without a value shows as -1 in a failure message.
    SCOPED_TRACE(stored.value_or(-1));
    EXPECT_EQ(recoveryTimeoutFromSeconds(stored), expected);
  }
  EXPECT_EQ(seconds(T::sec15), 15);
  EXPECT_EQ(label(T::sec5), "5s");
  EXPECT_EQ(label(T::sec30), "30s");
  EXPECT_EQ(label(StreamRecoveryMode::normal), "Normal");
  EXPECT_EQ(label(StreamRecoveryMode::aggressive), "Aggressive");
}

}  // namespace
}  // namespace tarvio::data
