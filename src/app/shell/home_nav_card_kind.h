#pragma once

#include <QColor>

namespace tarvio::shell {

// The destinations that carry their own accent colour (rail entries, title chips, home cards).
enum class HomeNavCardKind { liveTv, movies, series, sport, radio, replayTv };

// The accent of a destination; the home entry's blue when none is given.
QColor homeNavAccent(const HomeNavCardKind* kind);

}  // namespace tarvio::shell
