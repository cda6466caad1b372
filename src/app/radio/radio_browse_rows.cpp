/*
 * Turns directory records into rows of finished texts and marks for the station, country and genre
 * lists. Each builder makes one row per record and keeps the input order. For stations, the id of
 * the playing stream is compared with each record first, and that result decides whether the row
 * carries the live title or genre pills.
 */
#include "radio/radio_browse_rows.h"

#include <algorithm>

#include <QUrl>

#include "radio/radio_browser_repository.h"
#include "radio/radio_browser_ui_state.h"
#include "radio/radio_genre_labels.h"

namespace tarvio::radio {

namespace {

constexpr std::size_t kMaxPills = 4;

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString radioWebPicture(const std::string& address) {
  const QString trimmed = qs(address).trimmed();
  const QUrl url(trimmed);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    return {};
  }
  return trimmed;
}

QString radioPlayingStationId(const std::optional<data::LiveStream>& playing) {
  if (!playing || playing->streamType != "radio_browser") return {};
  // The guide id is used only when no custom sid is set.
  return qs(playing->customSid.value_or(playing->epgChannelId)).trimmed();
}

bool isNowPlaying(const std::optional<data::LiveStream>& playing,
                  const RadioBrowserStation& station) {
  const QString id = radioPlayingStationId(playing);
  // Without the empty test, a station lacking an id would be marked whenever nothing, or a stream
  // of another kind, is playing.
  return !id.isEmpty() && id == qs(station.stationuuid);
}

std::vector<RadioStationRow> radioStationRows(const std::vector<RadioBrowserStation>& stations,
                                              const std::set<std::string>& favoriteIds,
                                              const std::optional<data::LiveStream>& playing,
                                              const QString& icyTitle) {
  std::vector<RadioStationRow> rows;
  rows.reserve(stations.size());
  const QString title = icyTitle.trimmed();
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const auto& s = stations[i];
    RadioStationRow row;
    row.stationId = qs(s.stationuuid);
    // The number is the place in the list passed in, counted from 1, so sorting or filtering
    // beforehand renumbers the rows.
    row.title = QString::number(i + 1) + QStringLiteral(". ") + qs(s.name);
    row.detail = qs(RadioBrowserRepository::descriptionLine(s));
    row.nowPlaying = isNowPlaying(playing, s);
    if (row.nowPlaying && !title.isEmpty()) row.nowTitle = QStringLiteral("Acum: ") + title;
    if (!row.nowPlaying) {
      const auto tags = s.tagList();
      // Only the first four tags become pills, in their given order: six tags give four, two give
      // two.
      for (std::size_t t = 0; t < std::min(tags.size(), kMaxPills); ++t) {
        row.pills << qs(radioGenreTitleCase(tags[t]));
      }
    }
    row.logoUrl = radioWebPicture(s.favicon);
    row.flag = qs(s.flagEmoji());
    row.favorite = favoriteIds.count(s.stationuuid) > 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<RadioCountryRow> radioCountryRows(const std::vector<RadioBrowserCountry>& countries,
                                              const std::optional<RadioBrowserCountry>& selected) {
  std::vector<RadioCountryRow> rows;
  rows.reserve(countries.size());
  for (const auto& c : countries) {
    // The selection is matched by country code, so it still marks its row if the name or station
    // count differs between the two records.
    rows.push_back({.name = qs(c.name),
                    .flag = qs(c.flagEmoji()),
                    .countLabel = QString::number(c.stationcount) + QStringLiteral(" posturi"),
                    .selected = selected && selected->iso31661 == c.iso31661});
  }
  return rows;
}

std::vector<RadioGenreRow> radioGenreRows(const std::vector<RadioBrowserTag>& tags,
                                          const std::optional<RadioBrowserTag>& selected) {
  std::vector<RadioGenreRow> rows;
  rows.reserve(tags.size());
  for (const auto& t : tags) {
    QString count = QString::number(t.stationcount);
    if (t.stationcount < 1) {
      // A count below 1 is never printed as it stands: the special genre shows a star, and others
      // show "0" even for a negative count.
      count = isManeleSpecialGenre(t) ? QStringLiteral("★") : QStringLiteral("0");
    }
    rows.push_back({.title = qs(radioGenreTitleCase(t.name)),
                    .icon = qs(radioGenreIcon(t.name)),
                    .countLabel = count,
                    .selected = selected && selected->name == t.name});
  }
  return rows;
}

}  // namespace tarvio::radio
