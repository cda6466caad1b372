#pragma once

#include <QColor>

namespace tarvio::shell {

// The destinations that carry their own look (home cards) and accent colour (rail entries, title
// chips, radio chips), in the home grid's order.
enum class HomeNavCardKind { liveTv, movies, series, radio, replayTv, sport };

// The accent of a destination; the home entry's blue when none is given.
QColor homeNavAccent(const HomeNavCardKind* kind);

}  // namespace tarvio::shell
