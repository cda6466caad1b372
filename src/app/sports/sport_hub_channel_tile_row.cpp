/*
 * Turns one channel match and the app's strings into the flat set of texts and flags that a tile
 * reads as plain properties. The row owns its text, so it does not follow later changes to the
 * match.
 */
#include "sports/sport_hub_channel_tile_row.h"

#include "sports/sports_event_display.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

SportHubChannelTileRow SportHubChannelTileRow::of(const SportHubChannelMatch& match,
                                                  const ui::AppStrings& strings,
                                                  const QString& league, bool recommended,
                                                  bool guideDetails) {
  SportHubChannelTileRow row;
  row.name = QString::fromStdString(match.displayName);
  row.guideLine = channelEpgTitle(match, strings, league);
  row.quality = match.hasQualityLabel() ? QString::fromStdString(match.qualityLabel) : QString();
  row.statusText = channelMatchStatusLabel(match, strings);
  row.confirmed = match.epgConfirmed;
  row.recommended = recommended;
  row.guideDetails = guideDetails && match.hasNextEpg();
  row.recommendedText = strings.sportHubRecommendedBadge();
  row.watchNowText = strings.sportHubWatchNow();
  row.nowLabel = strings.sportHubEpgNowLabel();
  row.nextLabel = strings.sportHubEpgNextLabel();
  // Filled whatever guideDetails says, so test that flag and not this text to know whether the
  // block applies.
  row.nextTitle = QString::fromStdString(support::text::trimmed(match.epgNext));
  return row;
}

}  // namespace tarvio::sports
