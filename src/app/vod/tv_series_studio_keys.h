#pragma once

namespace tarvio::vod {

// What one key of the series page's episode browser does: where focus goes, or what runs.
struct StudioKeyMove {
  enum class Target {
    pass,            // not handled: the page and the shell see the key
    stay,            // handled, nothing moves
    episode,         // the episode at `index` of the season
    seasonEpisode,   // the focused episode when it is in the selected season, else its first
    seasons,         // the selected season's entry
    previousSeason,  // the entry above (it selects its season)
    nextSeason,      // the entry below
    lastSeason,      // the last season's entry
    banner,          // the continue banner
    infoButton,      // "INFO serial"
    play,            // the episode at `index` plays
    playContinue,    // the banner's episode resumes
    openInfo,        // the information sheet opens
    displayMode,     // the layout toggle's Carousel chip
    chip,            // the layout chip at `index` (in the toggle's order)
    setLayout,       // the layout of the chip at `index` is shown
    seasonAt,        // the season at `index` is selected and its control focused
  };
  Target target = Target::pass;
  int index = -1;
  bool operator==(const StudioKeyMove&) const = default;
};

// The studio layout's keys, key-down only, given as Qt key codes. Back, Menu and the media keys
// are always passed on.
struct TvSeriesStudioKeys {
  // Enter, Select, Space or the keypad's Enter.
  static bool isActivate(int qtKey);
  // A tile at `index` of `count` episodes in `columns` columns.
  static StudioKeyMove grid(int qtKey, int index, int count, int columns, bool bannerShown);
  // The entry of the season at `seasonIndex` of `seasonCount`.
  static StudioKeyMove season(int qtKey, int seasonIndex, int seasonCount, bool seasonHasEpisodes,
                              bool bannerShown);
  static StudioKeyMove infoButton(int qtKey, int seasonCount);
  static StudioKeyMove banner(int qtKey);
};

}  // namespace tarvio::vod
