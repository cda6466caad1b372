/*
 * Joins only the parts that are not blank: rating "8.1", no date and genre "Drama" give "★ 8.1 ·
 * Drama"; all blank gives an empty line.
 */
#include "home/cosmic_hero_metadata.h"

#include <QStringList>

namespace tarvio::home {

QString CosmicHeroMetadata::subtitleLine() const {
  QStringList parts;
  if (!rating.trimmed().isEmpty()) parts << QStringLiteral("\u2605 ") + rating;
  if (!releaseDate.trimmed().isEmpty()) parts << releaseDate.trimmed();
  if (!genre.trimmed().isEmpty()) parts << genre.trimmed();
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace tarvio::home
