#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QString>

#include "data/options/series_browse_layout.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/series_episode.h"
#include "data/records/series_info_response.h"
#include "data/records/series_season.h"
#include "vod/tv_episode_watch_status.h"
#include "vod/tv_series_episode_focus_plan.h"

namespace tarvio::vod {

// The series page's three ways of showing the episodes.
using SeriesBrowseLayout = data::SeriesBrowseLayout;

// One scroll the browser asks of a layout's list: a jump, or an ease-out over `durationMs`.
struct EpisodeScrollRequest {
  double offset = 0;
  bool animated = false;
  int durationMs = 0;
  bool operator==(const EpisodeScrollRequest&) const = default;
};

// What a layout's scroll area is now: none before it is laid out.
struct EpisodeScrollArea {
  bool attached = false;
  double maxExtent = 0;
  double screenWidth = 0;
};

// The episode browser's state: the season shown, the focused episode and its place in the whole
// series, the focus labels of every season and episode (one focus holder per list, the label
// telling which item a request means), the initial focus, the scroll rules of each layout and
// its own copy of the saved progress. Inputs arrive as shared objects: a new object is a change,
// the same object is not.
class TvSeriesEpisodesBrowseState {
 public:
  struct Inputs {
    std::shared_ptr<const data::SeriesInfoResponse> info;
    std::int64_t seriesId = 0;
    TvSeriesEpisodeFocusPlan plan;
    std::shared_ptr<const EpisodeProgressMap> progress;
    std::shared_ptr<const std::vector<data::SeriesSeason>> seasons;
    SeriesBrowseLayout layout = SeriesBrowseLayout::studio;
  };

  static constexpr double kStudioRowExtent = 92;  // a tile of 84 and the 8 between
  static constexpr double kListRowExtent = 92;
  static constexpr double kCarouselCardExtent = 168;
  static constexpr int kScrollAnimationMs = 180;
  static constexpr double kThreeColumnWidth = 1080;

  explicit TvSeriesEpisodesBrowseState(Inputs inputs);

  std::int64_t selectedSeasonNumber() const { return m_selectedSeasonNumber; }
  std::int64_t focusedEpisodeId() const { return m_focusedEpisodeId; }
  int focusEpisodeIndexInSeries() const { return m_focusEpisodeIndexInSeries; }
  SeriesBrowseLayout activeLayout() const { return m_activeLayout; }
  const EpisodeProgressMap& progress() const { return m_progress; }
  const Inputs& inputs() const { return m_inputs; }

  // The shown season's episodes, stamped with the series id and name; empty without a list.
  const std::vector<data::SeriesEpisode>& seasonEpisodes() const { return m_seasonEpisodes; }
  // Every episode of the series in viewing order.
  const std::vector<data::SeriesEpisode>& orderedSeries() const { return m_ordered; }
  // The episode's place in orderedSeries(); 0 when it is not there.
  int indexInOrdered(std::int64_t episodeId) const;
  // The same, -1 when it is not there.
  int positionInOrdered(std::int64_t episodeId) const;
  // The place in the shown season; none when it is not in it.
  std::optional<int> positionInSeason(std::int64_t episodeId) const;

  // Adds the missing labels ("season_<n>", "episode_<id>"); never removes one.
  void ensureFocusNodes();
  const std::map<std::int64_t, QString>& seasonNodes() const { return m_seasonNodes; }
  const std::unordered_map<std::int64_t, QString>& episodeNodes() const { return m_episodeNodes; }

  // Once, while the browser is shown: the label to focus (none when the episode has no node).
  // The caller then scrolls the focused episode into view.
  std::optional<QString> applyInitialEpisodeFocus(bool shown);
  bool initialFocusApplied() const { return m_initialFocusApplied; }

  // The active layout's rule (studio: a jump to the tile's row; list and carousel: an ease-out).
  std::optional<EpisodeScrollRequest> scrollEpisodeIntoView(std::int64_t episodeId,
                                                            const EpisodeScrollArea& area) const;
  std::optional<EpisodeScrollRequest> scrollStudioEpisodeIntoView(
      std::int64_t episodeId, const EpisodeScrollArea& area) const;
  std::optional<EpisodeScrollRequest> scrollListEpisodeIntoView(
      std::int64_t episodeId, const EpisodeScrollArea& area) const;
  std::optional<EpisodeScrollRequest> scrollCarouselEpisodeIntoView(
      std::int64_t episodeId, const EpisodeScrollArea& area) const;
  static int studioColumns(double screenWidth) { return screenWidth >= kThreeColumnWidth ? 3 : 2; }
  // The studio layout's flex shares of the seasons, episodes and preview columns (of 100).
  struct StudioShares {
    int seasons, episodes, preview;
    bool operator==(const StudioShares&) const = default;
  };
  static StudioShares studioShares(double screenWidth) {
    return screenWidth >= kThreeColumnWidth ? StudioShares{16, 44, 40} : StudioShares{18, 46, 36};
  }

  // New inputs: another progress object replaces the copy, another seasons list or start episode
  // adds labels. True when the layout changed: the caller scrolls after the next frame.
  bool updateInputs(Inputs next);

  // The focus moved or another season was chosen.
  void setFocusedEpisode(std::int64_t episodeId);
  void selectSeason(std::int64_t seasonNumber);

  TvEpisodeWatchStatus statusOf(const data::SeriesEpisode& episode) const;
  // The season's episodes (in the information's map) whose saved fraction is finished.
  int watchedInSeason(std::int64_t seasonNumber) const;
  // The cover of the first listed season of that number whose trimmed cover is not empty, as
  // stored; none without one.
  std::optional<std::string> seasonCoverFor(std::int64_t seasonNumber) const;
  // The saved progress of an episode, none without one.
  const data::EpisodeContinueEntry* entryOf(std::int64_t episodeId) const;

 private:
  void rebuildOrder();
  void rebuildSeason();
  std::optional<EpisodeScrollRequest> animatedTo(std::int64_t episodeId, double extent,
                                                 const EpisodeScrollArea& area) const;

  Inputs m_inputs;
  std::int64_t m_selectedSeasonNumber = 1;
  std::int64_t m_focusedEpisodeId = 0;
  int m_focusEpisodeIndexInSeries = 0;
  SeriesBrowseLayout m_activeLayout = SeriesBrowseLayout::studio;
  EpisodeProgressMap m_progress;
  std::vector<data::SeriesEpisode> m_ordered;
  std::unordered_map<std::int64_t, int> m_orderedIndex;
  std::vector<data::SeriesEpisode> m_seasonEpisodes;
  std::map<std::int64_t, QString> m_seasonNodes;
  std::unordered_map<std::int64_t, QString> m_episodeNodes;
  bool m_initialFocusApplied = false;
};

}  // namespace tarvio::vod
