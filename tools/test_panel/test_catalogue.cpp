/*
 * Generates a repeatable TV, movie and series catalogue and renders it as player API answers. The
 * constructor builds the items from the size settings, and answer then picks a renderer by action.
 * Lists asked for without a category are kept as finished text and dropped when the picture base
 * changes; category lists are rendered on each request. Guide entries are not stored: they are
 * worked out per request from the stream id and either the real clock or the time given at
 * construction.
 */
#include "test_catalogue.h"

#include <ctime>

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "test_pictures.h"

namespace tarvio::test_panel {

namespace {

// Programmes last half an hour and start on multiples of it since the epoch.
constexpr std::int64_t kProgrammeSec = 30 * 60;

QString q(const std::string& s) { return QString::fromStdString(s); }
QString num(std::int64_t n) { return QString::number(n); }

// Takes an array or an object; a plain value would come out as an empty object.
std::string compact(const QJsonValue& value) {
  const QJsonDocument doc =
      value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  return doc.toJson(QJsonDocument::Compact).toStdString();
}

QString base64(const std::string& s) {
  return QString::fromLatin1(QByteArray::fromStdString(s).toBase64());
}

// Fixed to UTC, so the text agrees with the epoch timestamps sent beside it whatever zone the
// machine is in.
QString panelTime(std::int64_t sec) {
  return QDateTime::fromSecsSinceEpoch(sec, QTimeZone::utc()).toString("yyyy-MM-dd HH:mm:ss");
}

// The pointer refers into params and is good only while that map lives. Null means the key was not
// sent, which is different from an empty value.
const std::string* param(const std::multimap<std::string, std::string>& params,
                         const std::string& key) {
  const auto it = params.find(key);
  return it == params.end() ? nullptr : &it->second;
}

// A value that does not parse as a whole int counts as absent and gives the fallback.
int intParam(const std::multimap<std::string, std::string>& params, const std::string& key,
             int fallback) {
  const auto* value = param(params, key);
  if (!value) return fallback;
  bool ok = false;
  const int n = QString::fromStdString(*value).toInt(&ok);
  return ok ? n : fallback;
}

QJsonArray categoriesJson(const std::vector<CatalogueCategory>& categories) {
  QJsonArray out;
  for (const auto& c : categories) {
    out.append(
        QJsonObject{{"category_id", q(c.id)}, {"category_name", q(c.name)}, {"parent_id", 0}});
  }
  return out;
}

}  // namespace

// The constructor turns these rows into channels, and programmes looks up the on-air title by
// stream id. 5001 and 5002 show the same match under differently written names, and 5011 in
// category 71 names those teams too, so a title or a name alone does not single out one channel.
const std::vector<SportLineUpChannel>& TestCatalogue::sportLineUp() {
  // The matches are those SportsHubSeeder::seedHub lists live.
  static const std::vector<SportLineUpChannel> lineUp = {
      {5001, "RO | DIGI SPORT 1 FHD", "70", "FCSB - CFR Cluj (Superliga)"},
      {5002, "Digi Sport 1 HD", "70", "FCSB - CFR Cluj (Superliga)"},
      {5003, "Digi Sport 2 HD", "70", "Real Madrid - Bayern (Champions League)"},
      {5004, "Prima Sport 2 HD", "70", "Inter - Milan (Serie A)"},
      {5005, "Sky Sports Premier League HD", "70", "Arsenal - Chelsea (Premier League)"},
      {5006, "Orange Sport 1 HD", "70", "Studio Superliga"},
      {5007, "Eurosport 1 RO HD", "70", "Tenis: Roland Garros"},
      {5008, "FIFA World Cup 1 HD", "70", "Mexico - Canada (World Cup, reluare)"},
      {5009, "Antena 1 HD", "70", "Observator"},
      {5010, "Pro TV HD", "70", "Vorbește lumea"},
      {5011, "Digi 24", "71", "Știri: FCSB - CFR Cluj, analiza"},
      {5012, "Antena 3 CNN", "71", "Sport la Antena 3: Superliga"},
      {5013, "Realitatea Plus", "71", "Fotbal direct"},
  };
  return lineUp;
}

// The same size always gives the same ids, names and order. Channel numbers run on through all
// live categories, and the id is 1000 + number, so the first channel is 1001. The sport channels
// have fixed ids from 5001, so with them switched on the generated channels must stay at 4000 or
// fewer. The fixed categories 70, 71 and 90 likewise need fewer than 70 generated live categories
// to stay unique.
TestCatalogue::TestCatalogue(CatalogueSize size, std::int64_t nowSec)
    : m_size(size), m_nowSec(nowSec) {
  int num = 1;
  for (int c = 0; c < size.liveCategories; ++c) {
    const std::string categoryId = std::to_string(c + 1);
    m_liveCategories.push_back({categoryId, "Live " + categoryId});
    for (int i = 0; i < size.channelsPerCategory; ++i, ++num) {
      const int id = 1000 + num;
      // Odd channel numbers have an archive and even ones have none, so each category of two or
      // more channels holds both kinds.
      m_channels.push_back({id, num, "Channel " + std::to_string(num), categoryId,
                            "ch" + std::to_string(id) + ".test", num % 2 == 1});
    }
  }
  if (size.adultChannels > 0) {
    m_liveCategories.push_back({"90", "Adult XXX"});
    for (int i = 0; i < size.adultChannels; ++i, ++num) {
      const int id = 1000 + num;
      m_channels.push_back({id, num, "Night " + std::to_string(i + 1), "90",
                            "ch" + std::to_string(id) + ".test", size.adultArchive, true});
    }
  }
  if (size.sportLineUp) {
    m_liveCategories.push_back({"70", size.sportCategoryName});
    m_liveCategories.push_back({"71", "RO | ȘTIRI"});
    for (const auto& channel : sportLineUp()) {
      // These channels take their id from the line-up but continue the running number.
      m_channels.push_back({channel.streamId, num++, channel.name, channel.categoryId,
                            "sport" + std::to_string(channel.streamId) + ".test", false});
    }
  }
  for (int c = 0; c < size.vodCategories; ++c) {
    const std::string categoryId = std::to_string(100 + c + 1);
    m_vodCategories.push_back({categoryId, "Movies " + std::to_string(c + 1)});
    for (int i = 0; i < size.moviesPerCategory; ++i) {
      // Ids follow the count of movies so far, across categories. 20001 is odd and gets "mkv",
      // 20002 gets "mp4".
      const int id = 20001 + static_cast<int>(m_movies.size());
      m_movies.push_back({id, "Movie " + std::to_string(id), categoryId, id % 2 ? "mkv" : "mp4"});
    }
  }
  // Counts on through all series, so an episode id is unique in the whole catalogue and not just
  // within its series.
  int episodeId = 40001;
  for (int c = 0; c < size.seriesCategories; ++c) {
    const std::string categoryId = std::to_string(200 + c + 1);
    m_seriesCategories.push_back({categoryId, "Series " + std::to_string(c + 1)});
    for (int i = 0; i < size.seriesPerCategory; ++i) {
      // The name contains the id, so it is filled in on the next line, before the episode titles
      // that are built from it.
      CatalogueSeries series{30001 + static_cast<int>(m_series.size()), "", categoryId, {}};
      series.name = "Series " + std::to_string(series.seriesId);
      for (int s = 1; s <= size.seasonsPerSeries; ++s) {
        for (int e = 1; e <= size.episodesPerSeason; ++e) {
          series.episodes.push_back(
              {episodeId++, s, e, series.name + " S" + std::to_string(s) + "E" + std::to_string(e),
               "mkv"});
        }
      }
      m_series.push_back(std::move(series));
    }
  }
  // Runs last, on the first item of each kind only. Episode titles were already made from the
  // plain series name and keep it.
  if (size.oddNames) {
    if (!m_liveCategories.empty()) m_liveCategories[0].name = oddName(m_liveCategories[0].name);
    if (!m_channels.empty()) m_channels[0].name = oddName(m_channels[0].name);
    if (!m_movies.empty()) m_movies[0].name = oddName(m_movies[0].name);
    if (!m_series.empty()) m_series[0].name = oddName(m_series[0].name);
  }
}

// Starts with the Unicode right-to-left override, which reverses how the following text is drawn,
// and adds a line break, a tab and great length, so a view that prints names raw shows it at once.
std::string TestCatalogue::oddName(const std::string& base) {
  return "\u202E" + base + "\r\nsecond line\tafter a tab, and a tail far longer than any row " +
         "of any screen can hold on one line at any size";
}

// With guideFollowsClock the guide moves on as real time passes; otherwise it stays at the time
// given to the constructor, which makes answers repeatable.
std::int64_t TestCatalogue::guideNow() const {
  return m_size.guideFollowsClock ? static_cast<std::int64_t>(std::time(nullptr)) : m_nowSec;
}

// Builds a gapless run of half-hour slots placed so that the current time falls in slot onAirAt.
// The stream id is not checked against the catalogue, so an unknown one gets a guide as well.
std::vector<CatalogueProgramme> TestCatalogue::programmes(int streamId) const {
  std::vector<CatalogueProgramme> out;
  // The programme on air is this one of the list.
  const int onAirAt = m_size.guideFollowsClock ? m_size.epgEntriesPerChannel / 2 : 1;
  // Integer division rounds down to the start of the slot. For a fixed time of 10000: 10000 / 1800
  // = 5, less 1 is 4, so the list starts at 7200 and slot 1 covers 9000 to 10800.
  const std::int64_t first = (guideNow() / kProgrammeSec - onAirAt) * kProgrammeSec;
  // Stays null for channels outside the line-up, which then keep the numbered title in the on-air
  // slot too.
  const char* onAir = nullptr;
  if (m_size.sportLineUp) {
    for (const auto& channel : sportLineUp()) {
      if (channel.streamId == streamId) onAir = channel.onAir;
    }
  }
  for (int i = 0; i < m_size.epgEntriesPerChannel; ++i) {
    const std::int64_t start = first + i * kProgrammeSec;
    out.push_back({streamId, start, start + kProgrammeSec,
                   i == onAirAt && onAir
                       ? std::string(onAir)
                       : "Programme " + std::to_string(i + 1) + " of " + std::to_string(streamId),
                   "About programme " + std::to_string(i + 1)});
    // The programme on air and the next one carry the facts of a full guide.
    if (i == onAirAt || i == onAirAt + 1) {
      const bool now = i == onAirAt;
      // Refers to the entry just added, and the next push_back may invalidate it, so it must not
      // be kept beyond this pass.
      CatalogueProgramme& p = out.back();
      p.genre = now ? "Documentar, Natur\u0103" : "Film";
      p.year = now ? "2023" : "1998";
      p.rating = now ? "8.1" : "6.4";
      p.director = now ? "Ana Popescu" : "Mihai Ionescu";
      p.actors = now ? "Ioana Radu, Dan Pavel" : "Elena Vasile";
      p.description +=
          ": a long guide text that runs over several lines, as real guides do, with enough words "
          "to need a cut in the guide bar's meta line and an ellipsis in the details panel above "
          "it when the lines run out.";
    }
  }
  return out;
}

// Unknown actions answer an empty array. A missing or unreadable id becomes 0, which matches no
// movie or series, so the info actions answer "[]" too.
std::string TestCatalogue::answer(const std::string& action,
                                  const std::multimap<std::string, std::string>& params) const {
  const std::string* category = param(params, "category_id");
  // Only the three list actions without a category go to the cache. Past this point those actions
  // always have a category.
  if (!category &&
      (action == "get_live_streams" || action == "get_vod_streams" || action == "get_series")) {
    return wholeList(action);
  }
  if (action == "get_live_categories") return compact(categoriesJson(m_liveCategories));
  if (action == "get_live_streams") return liveStreams(category);
  if (action == "get_vod_categories") return compact(categoriesJson(m_vodCategories));
  if (action == "get_vod_streams") return vodStreams(category);
  if (action == "get_vod_info") return vodInfo(intParam(params, "vod_id", 0));
  if (action == "get_series_categories") return compact(categoriesJson(m_seriesCategories));
  if (action == "get_series") return seriesList(category);
  if (action == "get_series_info") return seriesInfo(intParam(params, "series_id", 0));
  if (action == "get_short_epg")
    return epg(intParam(params, "stream_id", 0), intParam(params, "limit", 4), false);
  // A limit of -1 means no limit, so the table lists every programme.
  if (action == "get_simple_data_table") return epg(intParam(params, "stream_id", 0), -1, true);
  return "[]";
}

// The lock is held while the text is built, so parallel first requests build it once. An empty
// string marks a list not made yet, which works because even a list without items is rendered as
// "[]". The renderers take the picture lock inside this one.
std::string TestCatalogue::wholeList(const std::string& action) const {
  std::lock_guard lock(m_wholeListsMutex);
  auto& list = m_wholeLists[action];
  if (list.empty()) {
    list = action == "get_live_streams"  ? liveStreams(nullptr)
           : action == "get_vod_streams" ? vodStreams(nullptr)
                                         : seriesList(nullptr);
  }
  return list;
}

// The new base is set before the lists are cleared. The other way round, a request in between
// could cache a list with the old addresses, and it would stay. The first lock is released before
// the second is taken, because wholeList holds them in the opposite order and the two could
// otherwise block each other.
void TestCatalogue::setPictureBase(std::string base) {
  {
    std::lock_guard lock(m_pictureBaseMutex);
    m_pictureBase = std::move(base);
  }
  std::lock_guard lock(m_wholeListsMutex);
  m_wholeLists.clear();  // made with the old addresses
}

// Without a base the address is empty, so items carry a blank picture field and not a path without
// a host.
std::string TestCatalogue::pictureAddress(int id) const {
  std::lock_guard lock(m_pictureBaseMutex);
  return m_pictureBase.empty() ? std::string() : m_pictureBase + TestPictures::patternPath(id);
}

std::string TestCatalogue::brokenPictureAddress() const {
  std::lock_guard lock(m_pictureBaseMutex);
  return m_pictureBase.empty() ? std::string() : m_pictureBase + "/pictures/missing.png";
}

// A null categoryId means all channels. Each keeps its catalogue-wide number here, while the movie
// and series lists number their items within the answer.
std::string TestCatalogue::liveStreams(const std::string* categoryId) const {
  QJsonArray out;
  for (const auto& c : m_channels) {
    if (categoryId && *categoryId != c.categoryId) continue;
    out.append(QJsonObject{
        {"num", c.num},
        {"name", q(c.name)},
        {"stream_type", "live"},
        {"stream_id", c.streamId},
        {"stream_icon", q(pictureAddress(c.streamId))},
        {"epg_channel_id", q(c.epgChannelId)},
        {"added", "1700000000"},
        {"is_adult", c.adult ? "1" : "0"},
        {"category_id", q(c.categoryId)},
        {"category_ids", QJsonArray{QString::fromStdString(c.categoryId).toInt()}},
        {"custom_sid", ""},
        {"tv_archive", c.archive ? 1 : 0},
        {"direct_source", ""},
        {"tv_archive_duration", c.archive ? "3" : "0"},
    });
  }
  return compact(out);
}

std::string TestCatalogue::vodStreams(const std::string* categoryId) const {
  QJsonArray out;
  int n = 1;
  for (const auto& m : m_movies) {
    // Skipped movies do not advance n. With 10 movies per category, category 102 starts at movie
    // 20011 and still gives it num 1.
    if (categoryId && *categoryId != m.categoryId) continue;
    out.append(QJsonObject{
        {"num", n++},
        {"name", q(m.name)},
        {"stream_type", "movie"},
        {"stream_id", m.streamId},
        {"stream_icon", q(pictureAddress(m.streamId))},
        {"rating", "7.5"},
        {"rating_5based", 3.75},
        {"added", "1700000000"},
        {"is_adult", "0"},
        {"category_id", q(m.categoryId)},
        {"category_ids", QJsonArray{QString::fromStdString(m.categoryId).toInt()}},
        {"container_extension", q(m.extension)},
        {"custom_sid", ""},
        {"direct_source", ""},
    });
  }
  return compact(out);
}

// Filters and numbers as vodStreams does. Episodes are not part of the list; seriesInfo gives them
// for one series.
std::string TestCatalogue::seriesList(const std::string* categoryId) const {
  QJsonArray out;
  int n = 1;
  for (const auto& s : m_series) {
    if (categoryId && *categoryId != s.categoryId) continue;
    out.append(QJsonObject{
        {"num", n++},
        {"name", q(s.name)},
        {"series_id", s.seriesId},
        {"cover", q(pictureAddress(s.seriesId))},
        {"plot", "A generated series."},
        {"cast", ""},
        {"director", ""},
        {"genre", "Drama"},
        {"releaseDate", "2020-01-01"},
        {"last_modified", "1700000000"},
        {"rating", "8"},
        {"rating_5based", 4},
        {"backdrop_path", QJsonArray{}},
        {"youtube_trailer", ""},
        {"episode_run_time", "45"},
        {"category_id", q(s.categoryId)},
        {"category_ids", QJsonArray{QString::fromStdString(s.categoryId).toInt()}},
    });
  }
  return compact(out);
}

// The two durations state the same length, 5400 seconds and 01:30:00, and have to be changed
// together. An unknown id answers an empty array where a known one answers an object.
std::string TestCatalogue::vodInfo(int id) const {
  for (const auto& m : m_movies) {
    if (m.streamId != id) continue;
    return compact(QJsonObject{
        {"info", QJsonObject{{"name", q(m.name)},
                             {"plot", "A generated movie."},
                             {"genre", "Action"},
                             {"duration_secs", 5400},
                             {"duration", "01:30:00"},
                             {"rating", "7.5"},
                             {"movie_image", ""},
                             {"backdrop_path", QJsonArray{}},
                             {"youtube_trailer", ""},
                             {"director", ""},
                             {"cast", ""},
                             {"releasedate", "2021-05-01"},
                             {"tmdb_id", ""}}},
        {"movie_data", QJsonObject{{"stream_id", m.streamId},
                                   {"name", q(m.name)},
                                   {"added", "1700000000"},
                                   {"category_id", q(m.categoryId)},
                                   {"container_extension", q(m.extension)}}},
    });
  }
  return "[]";
}

// Episodes are grouped under the season number as a string key, e.g. "1". With seriesPageShapes
// the answer also gets uneven seasons, pictures and titles, so that a series page meets its edge
// cases in one series.
std::string TestCatalogue::seriesInfo(int id) const {
  for (const auto& s : m_series) {
    if (s.seriesId != id) continue;
    QJsonArray seasons;
    QJsonObject episodes;
    for (int season = 1; season <= m_size.seasonsPerSeries; ++season) {
      seasons.append(QJsonObject{{"season_number", season},
                                 {"name", "Season " + num(season)},
                                 {"episode_count", m_size.episodesPerSeason}});
      QJsonArray list;
      // Season 2 is still announced with its episode_count, but its episode list is empty.
      const bool emptySeason = m_size.seriesPageShapes && season == 2;
      for (const auto& e : s.episodes) {
        if (e.season != season || emptySeason) continue;
        QJsonObject info{{"duration_secs", 2700}, {"duration", "00:45:00"}};
        // Even episodes have a picture, the first of season 1 has an address meant to fail, and
        // other odd ones have no movie_image key.
        if (m_size.seriesPageShapes && e.episodeNum % 2 == 0) {
          info.insert("movie_image", q(pictureAddress(e.id)));
        } else if (m_size.seriesPageShapes && e.episodeNum == 1 && e.season == 1) {
          info.insert("movie_image", q(brokenPictureAddress()));
        }
        // Every third episode has a blank title. In season 1, episode 3 has neither title nor
        // picture, and episode 6 has a picture but no title.
        const bool untitled = m_size.seriesPageShapes && e.episodeNum % 3 == 0;
        list.append(QJsonObject{{"id", num(e.id)},
                                {"episode_num", e.episodeNum},
                                {"title", untitled ? QString() : q(e.title)},
                                {"container_extension", q(e.extension)},
                                {"season", e.season},
                                {"info", info}});
      }
      episodes.insert(num(season), list);
    }
    QJsonObject info{{"name", q(s.name)},
                     {"plot", "A generated series."},
                     {"genre", "Drama"},
                     {"category_id", q(s.categoryId)}};
    // Without the shapes these keys are absent, so the plain answer also stands for a panel that
    // sends little.
    if (m_size.seriesPageShapes) {
      info.insert("cover", q(pictureAddress(s.seriesId)));
      info.insert("cast", "Ana Pop, Ion Ionescu");
      info.insert("rating", "8.1");
      info.insert("releaseDate", "2019-04-02");
    }
    return compact(QJsonObject{
        {"seasons", seasons},
        {"info", info},
        {"episodes", episodes},
    });
  }
  return "[]";
}

// Empty facts are left out, so only the on-air programme and the next one have these keys. The
// table points at members of p and is used only during the call.
void addProgrammeFacts(QJsonObject& entry, const CatalogueProgramme& p) {
  const std::pair<const char*, const std::string*> facts[] = {{"genre", &p.genre},
                                                              {"year", &p.year},
                                                              {"rating", &p.rating},
                                                              {"director", &p.director},
                                                              {"actors", &p.actors}};
  for (const auto& [key, value] : facts) {
    if (!value->empty()) entry.insert(QLatin1String(key), q(*value));
  }
}

// Serves both the short guide and the full table. Titles and descriptions are sent as base64, and
// times both as UTC text and as epoch seconds.
std::string TestCatalogue::epg(int streamId, int limit, bool table) const {
  QJsonArray listings;
  int id = 1;
  const std::int64_t now = guideNow();
  for (const auto& p : programmes(streamId)) {
    // Ended programmes are dropped before the limit is counted, so a short guide that follows the
    // clock starts with the programme on air. The fixed guide keeps its one earlier programme,
    // which uses up a place of the limit.
    if (m_size.guideFollowsClock && !table && p.endSec <= now) continue;
    if (limit >= 0 && static_cast<int>(listings.size()) >= limit) break;
    // The id counts listed entries, so one programme can have different ids in the short guide and
    // in the table. Ids of neighbouring channels stay apart for up to 100 entries: 5001 uses
    // 500101 to 500200.
    QJsonObject entry{{"id", num(streamId * 100 + id++)},
                      {"epg_id", num(streamId)},
                      {"title", base64(p.title)},
                      {"lang", "ro"},
                      {"start", panelTime(p.startSec)},
                      {"end", panelTime(p.endSec)},
                      {"description", base64(p.description)},
                      {"channel_id", "ch" + num(streamId) + ".test"},
                      {"start_timestamp", num(p.startSec)},
                      {"stop_timestamp", num(p.endSec)}};
    addProgrammeFacts(entry, p);
    if (table) {
      // The end is exclusive, so at the moment of a change only the new programme is playing, and
      // the old one turns to has_archive at that same second.
      entry.insert("now_playing", p.startSec <= now && now < p.endSec ? 1 : 0);
      entry.insert("has_archive", p.endSec <= now ? 1 : 0);
    }
    listings.append(entry);
  }
  return compact(QJsonObject{{"epg_listings", listings}});
}

}  // namespace tarvio::test_panel
