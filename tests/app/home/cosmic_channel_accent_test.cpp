/*
 * Pins the accent of a channel name: its FNV-1a hash modulo six picks a hue from a fixed table,
 * and saturation and lightness are the same for the names tested.
 */
#include "home/cosmic_channel_accent.h"

#include <set>

#include <gtest/gtest.h>

using tarvio::home::CosmicChannelAccent;

TEST(CosmicChannelAccent, TheHashIsFixedSoANameKeepsItsHueInEveryRun) {
  // FNV-1a's published values: the same in every process, unlike the seeded qHash.
  EXPECT_EQ(CosmicChannelAccent::fnv1a(""), 2166136261u);
  EXPECT_EQ(CosmicChannelAccent::fnv1a("a"), 0xE40C292Cu);
  EXPECT_EQ(CosmicChannelAccent::fnv1a("foobar"), 0xBF9CF968u);
  EXPECT_EQ(CosmicChannelAccent::of("Pro TV HD"), CosmicChannelAccent::of("Pro TV HD"));
  // Non-Latin names hash their UTF-8 bytes.
  EXPECT_EQ(
      CosmicChannelAccent::hueOf(QString::fromUtf8("Первый")),
      CosmicChannelAccent::kHues[CosmicChannelAccent::fnv1a(QString::fromUtf8("Первый")) % 6]);
}

TEST(CosmicChannelAccent, NamesSpreadOverTheSixHuesAtTheCardsSaturationAndLightness) {
  std::set<int> hues;
  // Comparing whole sets shows that each of the six hues turns up and that no other does. Names
  // and hash are both fixed, so the outcome cannot vary between runs.
  for (int i = 0; i < 60; ++i)
    hues.insert(CosmicChannelAccent::hueOf(QString("Channel %1").arg(i)));
  EXPECT_EQ(hues, (std::set<int>{12, 32, 145, 185, 210, 265}));
  const QColor accent = CosmicChannelAccent::of("Digi Sport 1");
  EXPECT_NEAR(accent.hslSaturationF(), 0.42, 0.01);
  EXPECT_NEAR(accent.lightnessF(), 0.28, 0.01);
  EXPECT_EQ(accent.alpha(), 255);
}
