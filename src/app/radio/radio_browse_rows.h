#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/records/live_stream.h"
#include "radio/records/radio_browser_country.h"
#include "radio/records/radio_browser_station.h"
#include "radio/records/radio_browser_tag.h"

namespace tarvio::radio {

// One row of the station list: its texts as drawn (plain text), its logo (http and https only)
// and its marks.
struct RadioStationRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString stationId MEMBER stationId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(QString nowTitle MEMBER nowTitle)
  Q_PROPERTY(QStringList pills MEMBER pills)
  Q_PROPERTY(QString logoUrl MEMBER logoUrl)
  Q_PROPERTY(QString flag MEMBER flag)
  Q_PROPERTY(bool favorite MEMBER favorite)
  Q_PROPERTY(bool nowPlaying MEMBER nowPlaying)

 public:
  QString stationId;
  QString title;      // "3. Radio Name"
  QString detail;     // flag and country code, bitrate, codec, votes, joined by " · "
  QString nowTitle;   // "Acum: " and the live title, on the now-playing row only
  QStringList pills;  // up to four genres, off the now-playing row
  QString logoUrl;
  QString flag;
  bool favorite = false;
  bool nowPlaying = false;

  bool operator==(const RadioStationRow&) const = default;
};

// One row of the country list.
struct RadioCountryRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString flag MEMBER flag)
  Q_PROPERTY(QString countLabel MEMBER countLabel)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString name;
  QString flag;
  QString countLabel;  // "12 posturi"
  bool selected = false;

  bool operator==(const RadioCountryRow&) const = default;
};

// One row of the genre list.
struct RadioGenreRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString countLabel MEMBER countLabel)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString title;  // the name in title case
  QString icon;
  QString countLabel;  // the count; "★" for the special genre without one
  bool selected = false;

  bool operator==(const RadioGenreRow&) const = default;
};

// The directory station id of what the player holds (its custom sid, else its guide id,
// trimmed); empty for no station or a stream of another kind.
QString radioPlayingStationId(const std::optional<data::LiveStream>& playing);
// Pictures come from the web only: the trimmed address for http and https, else empty.
QString radioWebPicture(const std::string& address);
// True when the player holds this directory station (by its custom sid, else its guide id);
// streams of other kinds never mark a row.
bool isNowPlaying(const std::optional<data::LiveStream>& playing,
                  const RadioBrowserStation& station);
// The rows of the visible stations; `icyTitle` shows on the now-playing row.
std::vector<RadioStationRow> radioStationRows(const std::vector<RadioBrowserStation>& stations,
                                              const std::set<std::string>& favoriteIds,
                                              const std::optional<data::LiveStream>& playing,
                                              const QString& icyTitle);
std::vector<RadioCountryRow> radioCountryRows(const std::vector<RadioBrowserCountry>& countries,
                                              const std::optional<RadioBrowserCountry>& selected);
std::vector<RadioGenreRow> radioGenreRows(const std::vector<RadioBrowserTag>& tags,
                                          const std::optional<RadioBrowserTag>& selected);

}  // namespace tarvio::radio
