/*
 * Publishes the home's focus lanes to QML as plain integers under the singleton HomeLane. Each
 * getter casts one HomeFocusLane enumerator and keeps no state, so the numbers follow the enum:
 * reordering it changes them here without an edit, and QML that uses the names stays right. The
 * properties are CONSTANT, so no change signal is needed. Genre rows go through a call instead,
 * since their lane depends on the row.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "home/home_focus_lane.h"

namespace tarvio::home {

// The lanes for QML, whose enum lookups need capitalised names: `HomeLane.topMovies` is the
// integer every coordinator call of QML takes.
class HomeLaneNames : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HomeLane)
  QML_SINGLETON
  // clang-format off
  Q_PROPERTY(int heroContinue READ heroContinue CONSTANT)
  Q_PROPERTY(int topMovies READ topMovies CONSTANT)
  Q_PROPERTY(int topSeries READ topSeries CONSTANT)
  Q_PROPERTY(int recentlyAddedMovies READ recentlyAddedMovies CONSTANT)
  Q_PROPERTY(int recentlyAddedSeries READ recentlyAddedSeries CONSTANT)
  Q_PROPERTY(int continueMovies READ continueMovies CONSTANT)
  Q_PROPERTY(int continueEpisodes READ continueEpisodes CONSTANT)
  Q_PROPERTY(int topChannels READ topChannels CONSTANT)
  Q_PROPERTY(int lastActivity READ lastActivity CONSTANT)
  Q_PROPERTY(int lastChannel READ lastChannel CONSTANT)
  Q_PROPERTY(int recentChannels READ recentChannels CONSTANT)
  Q_PROPERTY(int favoriteChannels READ favoriteChannels CONSTANT)
  Q_PROPERTY(int favoriteMovies READ favoriteMovies CONSTANT)
  Q_PROPERTY(int favoriteSeries READ favoriteSeries CONSTANT)
  Q_PROPERTY(int genreRecommendations READ genreRecommendations CONSTANT)
  // clang-format on

 public:
  using QObject::QObject;

  // clang-format off
  static int heroContinue() { return static_cast<int>(HomeFocusLane::heroContinue); }
  // Each getter has to name the enumerator of its own property. A mixed-up pair would still
  // compile, as both sides are int, and QML would get another lane's number.
  static int topMovies() { return static_cast<int>(HomeFocusLane::topMovies); }
  static int topSeries() { return static_cast<int>(HomeFocusLane::topSeries); }
  static int recentlyAddedMovies() { return static_cast<int>(HomeFocusLane::recentlyAddedMovies); }
  static int recentlyAddedSeries() { return static_cast<int>(HomeFocusLane::recentlyAddedSeries); }
  static int continueMovies() { return static_cast<int>(HomeFocusLane::continueMovies); }
  static int continueEpisodes() { return static_cast<int>(HomeFocusLane::continueEpisodes); }
  static int topChannels() { return static_cast<int>(HomeFocusLane::topChannels); }
  static int lastActivity() { return static_cast<int>(HomeFocusLane::lastActivity); }
  static int lastChannel() { return static_cast<int>(HomeFocusLane::lastChannel); }
  static int recentChannels() { return static_cast<int>(HomeFocusLane::recentChannels); }
  static int favoriteChannels() { return static_cast<int>(HomeFocusLane::favoriteChannels); }
  static int favoriteMovies() { return static_cast<int>(HomeFocusLane::favoriteMovies); }
  static int favoriteSeries() { return static_cast<int>(HomeFocusLane::favoriteSeries); }
  // A further named lane needs a getter here and a Q_PROPERTY above, because QML does not see a
  // plain static getter.
  static int genreRecommendations() { return static_cast<int>(HomeFocusLane::genreRecommendations); }
  // clang-format on
  // The lane of genre row `row`; -1 past the fortieth.
  Q_INVOKABLE static int genreBrowse(int row);
};

}  // namespace tarvio::home
