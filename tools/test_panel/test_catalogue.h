#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QJsonObject>

namespace tarvio::test_panel {

// How large a catalogue to generate. Every id is derived from the position, so two catalogues of
// the same size are equal.
struct CatalogueSize {
  int liveCategories = 3;
  int channelsPerCategory = 4;
  int vodCategories = 2;
  int moviesPerCategory = 3;
  int seriesCategories = 2;
  int seriesPerCategory = 2;
  int seasonsPerSeries = 2;
  int episodesPerSeason = 3;
  int epgEntriesPerChannel = 6;  // 30-minute programmes, the second one on air at generation time
  // Live browse: a last live category "Adult XXX" (id "90") of this many adult channels.
  int adultChannels = 0;
  // ...which then have an archive (the catch-up list's locked rows).
  bool adultArchive = false;
  // The sports hub: a sport category (id "70") and a news category (id "71") of the channel
  // names panels use, whose programmes on air are the sports seeder's live matches.
  bool sportLineUp = false;
  // The sport category's name (one without a sport word leaves only the broadcasters to find).
  const char* sportCategoryName = "RO | SPORT";
  // Series pages: the second season of every series declared but empty; each episode's still
  // the pattern picture on even episode numbers (a broken address on the first one), no title
  // on every third; the series with a cover, cast, rating and year.
  bool seriesPageShapes = false;
  // Names that break rows: the first live category, channel, movie and series are named by
  // TestCatalogue::oddName (a right-to-left override, line breaks, a tab, a long tail).
  bool oddNames = false;
  // The guide follows the wall clock, for the panel program a trial leaves running: each answer
  // places the programmes around the time it is asked, half of them over (the archive), and the
  // short EPG starts at the programme on air, as panels answer it.
  bool guideFollowsClock = false;

  // One of everything: for stand-ins of other services, which serve no catalogue.
  static constexpr CatalogueSize tiny() {
    return {.liveCategories = 1,
            .channelsPerCategory = 1,
            .vodCategories = 1,
            .moviesPerCategory = 1,
            .seriesCategories = 1,
            .seriesPerCategory = 1,
            .seasonsPerSeries = 1,
            .episodesPerSeason = 1,
            .epgEntriesPerChannel = 1};
  }
};

struct CatalogueCategory {
  std::string id;
  std::string name;
};

// A channel of the sport line-up and the title of its programme on air.
struct SportLineUpChannel {
  int streamId;
  const char* name;
  const char* categoryId;  // "70" sport, "71" news
  const char* onAir;
};

struct CatalogueChannel {
  int streamId;
  int num;
  std::string name;
  std::string categoryId;
  std::string epgChannelId;
  bool archive;
  bool adult = false;
};

struct CatalogueMovie {
  int streamId;
  std::string name;
  std::string categoryId;
  std::string extension;
};

struct CatalogueEpisode {
  int id;
  int season;
  int episodeNum;
  std::string title;
  std::string extension;
};

struct CatalogueSeries {
  int seriesId;
  std::string name;
  std::string categoryId;
  std::vector<CatalogueEpisode> episodes;
};

struct CatalogueProgramme {
  int streamId;
  std::int64_t startSec;  // Unix seconds
  std::int64_t endSec;
  std::string title;
  std::string description;
  // The facts a guide may carry; empty ones are left out of the answer.
  std::string genre{};
  std::string year{};
  std::string rating{};
  std::string director{};
  std::string actors{};
};

// Puts the programme's facts that are not empty on a guide entry of the player API.
void addProgrammeFacts(QJsonObject& entry, const CatalogueProgramme& programme);

// A generated panel catalogue and the player API answers it gives. Built once on the test's
// thread; read-only afterwards (but for its kept whole-catalogue lists, which a mutex guards),
// so the server threads may share it.
class TestCatalogue {
 public:
  // nowSec places the guide: the second programme of every channel is on air then.
  explicit TestCatalogue(CatalogueSize size = {}, std::int64_t nowSec = 1'709'323'200);

  const CatalogueSize& size() const { return m_size; }
  // `base` as a panel that names things badly sends it: a right-to-left override before it,
  // then a line break, a second line with a tab, and a tail no row holds.
  static std::string oddName(const std::string& base);
  const std::vector<CatalogueCategory>& liveCategories() const { return m_liveCategories; }
  const std::vector<CatalogueChannel>& channels() const { return m_channels; }
  // The sport line-up's channels (whether or not this catalogue has them).
  static const std::vector<SportLineUpChannel>& sportLineUp();
  const std::vector<CatalogueCategory>& vodCategories() const { return m_vodCategories; }
  const std::vector<CatalogueMovie>& movies() const { return m_movies; }
  const std::vector<CatalogueCategory>& seriesCategories() const { return m_seriesCategories; }
  const std::vector<CatalogueSeries>& series() const { return m_series; }
  std::vector<CatalogueProgramme> programmes(int streamId) const;
  // The time the guide is placed around: the one given, or the wall clock's.
  std::int64_t guideNow() const;

  // Picture addresses in the lists (opt-in): with a base ("http://127.0.0.1:<port>") every
  // channel, movie and series names its pattern picture under it; empty (the default) for none.
  void setPictureBase(std::string base);

  // The JSON answer of a player API action; params are the request's decoded query keys.
  // Unknown actions answer like real panels do: an empty JSON array.
  std::string answer(const std::string& action,
                     const std::multimap<std::string, std::string>& params) const;

 private:
  // The list of a whole-catalogue action, made on its first request and kept: at catalogue
  // size making one takes far longer than sending it.
  std::string wholeList(const std::string& action) const;
  std::string liveStreams(const std::string* categoryId) const;
  std::string vodStreams(const std::string* categoryId) const;
  std::string seriesList(const std::string* categoryId) const;
  std::string vodInfo(int id) const;
  std::string seriesInfo(int id) const;
  std::string epg(int streamId, int limit, bool table) const;

  CatalogueSize m_size;
  std::int64_t m_nowSec;
  std::vector<CatalogueCategory> m_liveCategories;
  std::vector<CatalogueChannel> m_channels;
  std::vector<CatalogueCategory> m_vodCategories;
  std::vector<CatalogueMovie> m_movies;
  std::vector<CatalogueCategory> m_seriesCategories;
  std::vector<CatalogueSeries> m_series;
  std::string pictureAddress(int id) const;
  // An address under the picture base that the panel answers with 404.
  std::string brokenPictureAddress() const;

  mutable std::mutex m_pictureBaseMutex;
  std::string m_pictureBase;
  mutable std::mutex m_wholeListsMutex;
  mutable std::map<std::string, std::string> m_wholeLists;
};

}  // namespace tarvio::test_panel
