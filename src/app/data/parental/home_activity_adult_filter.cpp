/*
 * Passes each record's category name, flag and name to the one shared test, so movies, series and
 * live channels follow the same rule. The name goes in as the title, so it alone can mark a
 * record.
 */
#include "data/parental/home_activity_adult_filter.h"

#include "data/parental/adult_content_detector.h"

namespace tarvio::data {

bool HomeActivityAdultFilter::isAdultVod(const VodStream& movie) {
  return AdultContentDetector::isRestricted(movie.categoryName, movie.isAdult, movie.name);
}

bool HomeActivityAdultFilter::isAdultSeries(const SeriesListItem& series) {
  return AdultContentDetector::isRestricted(series.categoryName, series.isAdult, series.name);
}

bool HomeActivityAdultFilter::isAdultLive(const LiveStream& channel) {
  return AdultContentDetector::isRestricted(channel.categoryName, channel.isAdult, channel.name);
}

}  // namespace tarvio::data
