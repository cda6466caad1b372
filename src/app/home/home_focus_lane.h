#pragma once

#include <array>
#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// The home's horizontal lanes (QML reads them through the HomeLane singleton). The declaration
// order is the vertical focus order, which is not always the order a home shows them in (the
// classic home shows the genre rows right below the hero, yet Down from the hero goes to the top
// movies first).
namespace HomeFocusLanes {
Q_NAMESPACE

enum class HomeFocusLane {
  heroContinue,
  topMovies,
  topSeries,
  recentlyAddedMovies,
  recentlyAddedSeries,
  continueMovies,
  continueEpisodes,
  topChannels,
  lastActivity,
  lastChannel,
  recentChannels,
  favoriteChannels,
  favoriteMovies,
  favoriteSeries,
  genreRecommendations,
  // clang-format off
  genreBrowse0, genreBrowse1, genreBrowse2, genreBrowse3, genreBrowse4,
  genreBrowse5, genreBrowse6, genreBrowse7, genreBrowse8, genreBrowse9,
  genreBrowse10, genreBrowse11, genreBrowse12, genreBrowse13, genreBrowse14,
  genreBrowse15, genreBrowse16, genreBrowse17, genreBrowse18, genreBrowse19,
  genreBrowse20, genreBrowse21, genreBrowse22, genreBrowse23, genreBrowse24,
  genreBrowse25, genreBrowse26, genreBrowse27, genreBrowse28, genreBrowse29,
  genreBrowse30, genreBrowse31, genreBrowse32, genreBrowse33, genreBrowse34,
  genreBrowse35, genreBrowse36, genreBrowse37, genreBrowse38, genreBrowse39,
  // clang-format on
};
Q_ENUM_NS(HomeFocusLane)

}  // namespace HomeFocusLanes

using HomeFocusLanes::HomeFocusLane;

inline constexpr int kHomeFocusLaneCount = static_cast<int>(HomeFocusLane::genreBrowse39) + 1;
inline constexpr int kGenreBrowseLaneCount = 40;

// genreBrowse0 … genreBrowse39: genre row n gets lane n.
const std::array<HomeFocusLane, kGenreBrowseLaneCount>& genreBrowseLanes();
// The lane of genre row `row`; none past the fortieth.
std::optional<HomeFocusLane> genreBrowseLane(int row);
bool isGenreBrowseLane(HomeFocusLane lane);
// topChannels and lastActivity: the two lanes docked at the bottom of the cinematic home.
bool isDockLane(HomeFocusLane lane);
// The lane of a stored or QML integer; none when out of range.
std::optional<HomeFocusLane> homeFocusLaneFromInt(int value);

}  // namespace tarvio::home
