#pragma once

#include <QString>

namespace tarvio::home {

// The texts the cinematic hero shows for the focused item; empty where the source has none.
struct CosmicHeroMetadata {
  QString title;
  QString overview;  // a last-activity series hero: the episode's title
  QString rating;
  QString releaseDate;
  QString genre;
  QString backdropUrl;

  // "★ <rating>", the release date and the genre, each only when not blank, joined by " · ".
  // The rating keeps its own spaces: only the blank test trims it.
  QString subtitleLine() const;

  bool operator==(const CosmicHeroMetadata&) const = default;
};

}  // namespace tarvio::home
