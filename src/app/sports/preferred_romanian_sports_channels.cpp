/*
 * Sorts channels into tiers by looking for known broadcaster names in their normalised names.
 * tierFor makes the key and tierForKey tries the lists in a fixed order, where the first hit
 * decides. sportChannelTierRank then turns a tier into a number to sort by.
 */
#include "sports/preferred_romanian_sports_channels.h"

#include <array>

#include "sports/sports_channel_names.h"
#include "sports/sports_token_set.h"

namespace tarvio::sports {

namespace {

constexpr std::array<std::string_view, 22> kRomanianMax = {
    "digi sport 1",     "digi sport 2",    "digi sport 3",   "digi sport 4",      "prima sport 1",
    "prima sport 2",    "prima sport 3",   "prima sport 4",  "prima sport 5",     "orange sport 1",
    "orange sport 2",   "orange sport 3",  "orange sport 4", "eurosport romania", "eurosport 1 ro",
    "eurosport 2 ro",   "tvr sport",       "tvr 1",          "antena 1",          "antena 2",
    "fifa world cup 1", "fifa world cup 2"};

constexpr std::array<std::string_view, 7> kRomanianMedium = {
    "arena sport",  "nova sport", "sport klub", "match football",
    "polsat sport", "look sport", "pro arena"};

constexpr std::array<std::string_view, 9> kInternational = {
    "sky sport", "sky sports", "tnt sport",    "bein sport", "espn",
    "dazn",      "movistar",   "canal+ sport", "bbc sport"};

// The last resort, searched as plain substrings rather than tokens: "prima tv" is in none of the
// lists above but contains "prima", so it becomes romanianMedium.
constexpr std::array<std::string_view, 6> kSportWords = {"sport",  "digi",      "prima",
                                                         "orange", "eurosport", "tvr"};

}  // namespace

int sportChannelTierRank(SportChannelPriorityTier tier) {
  switch (tier) {
    case SportChannelPriorityTier::romanianMax:
      return 0;
    case SportChannelPriorityTier::romanianMedium:
      return 1;
    case SportChannelPriorityTier::unknown:
      return 2;
    case SportChannelPriorityTier::international:
      return 3;
  }
  // Reached only by a value outside the enum, which ranks like unknown.
  return 2;
}

bool PreferredRomanianSportsChannels::_matchesAny(std::string_view key,
                                                  std::span<const std::string_view> tokens) {
  // Stops at the first hit; an empty list gives false.
  for (const auto token : tokens) {
    if (sportsTextHasToken(key, token)) return true;
  }
  return false;
}

SportChannelPriorityTier PreferredRomanianSportsChannels::tierForKey(std::string_view key) {
  // Built on the first call and kept for later ones, as this may run for many channels.
  static const SportsTokenSet romanianMax(kRomanianMax);
  static const SportsTokenSet romanianMedium(kRomanianMedium);
  static const SportsTokenSet international(kInternational);
  // The order matters. A key that names both "digi sport 1" and "espn" is romanianMax, and
  // international has to come before the loose words, or "sky sports" would become romanianMedium
  // through "sport".
  if (romanianMax.anyIn(key)) return SportChannelPriorityTier::romanianMax;
  if (romanianMedium.anyIn(key)) return SportChannelPriorityTier::romanianMedium;
  if (international.anyIn(key)) return SportChannelPriorityTier::international;
  for (const auto word : kSportWords) {
    // The search is case-sensitive and the words are lower case, so the key must already be
    // normalised.
    if (key.find(word) != std::string_view::npos) return SportChannelPriorityTier::romanianMedium;
  }
  return SportChannelPriorityTier::unknown;
}

SportChannelPriorityTier PreferredRomanianSportsChannels::tierFor(const data::LiveStream& stream) {
  return tierForKey(normalizeSportsChannelKey(stream.name));
}

}  // namespace tarvio::sports
