#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "support/json/value.h"

namespace tarvio::data {

// The XMLTV ids of the live channel rules, the "live_epg_ids" object: groups of entries, each a
// name the catalogue knows (a station, or an id as panels spell it) with one id or a list of ids.
// Names and ids are read trimmed and in lower case, in file order; which names a group knows is
// the catalogue's business.
//
//   "live_epg_ids": {
//     "pilot": {"pro tv": "protv.ro", …},              a pilot station's id
//     "alternatives": {"acasa": "acasatv.ro", …},      a second id of a pilot station
//     "aliases": {"pro.tv.ro": "protv.ro", …},         an id as panels spell it -> canonical id
//     "dedicated_4k": {"digi 4k": "digi4k.ro", …},
//     "derived": {"travel mix": "travelmix.ro", …},    ids derived from channel names
//     "archive": {"acasa": ["acasa.ro", "acasatv.ro"], …}  ids that lead to an archive stream
//   }
struct LiveEpgIds {
  using Group = std::vector<std::pair<std::string, std::vector<std::string>>>;
  Group pilot{};
  Group alternatives{};
  Group aliases{};
  Group dedicated4k{};
  Group derived{};
  Group archive{};

  // Reads the object; a group or an entry of the wrong kind is dropped and logged by its key.
  static LiveEpgIds fromJson(const support::json::Value& object);
  bool operator==(const LiveEpgIds&) const = default;
};

// The operator's values: every service address of the operator, the application key and the
// built-in backend hosts. None of them is compiled in; they come from one settings file of the
// program (a JSON object, keys below). A value that is not set leaves the features that need it
// idle. The application key is a secret: it is never logged, shown or written anywhere else.
//
//   {
//     "panel_api_hosts": ["https://api1.example"],      base addresses, tried in order
//     "panel_api_extra_host": "",                       appended to the panel API lists
//     "trailer_keys_host": "https://keys.example",      asked first for trailer keys
//     "trailer_keys_excluded_host_mark": "mirror",      panel API hosts holding it are skipped
//     "update_download_host": "https://dl.example",     update manifests and rollback catalogue
//     "panel_sync_hosts": ["https://sync.example"],     user-data sync and route catalogue
//     "app_key": "…",                                   sent as X-App-Key
//     "backend_hosts": ["http://edge1.example:8080"],   built-in streaming backends, in order
//     "emergency_backend_hosts": ["http://edge1.example:8080"],
//     "backend_host_scores": {"edge1.example": 86.1},   built-in score per backend host, in order
//     "operator_panel_domains": ["tarvio.example"],     hosts of the operator's own IPTV panel
//     "live_category_icon_host": "https://img.example", live category icons
//     "live_logo_image_host": "imghost",                an image service whose channel logos win
//     "live_epg_ids": {…}                               see LiveEpgIds
//     "home_live_strip_epg_ids": ["protv.ro", …]        the home live strip's order (25 ids)
//     "operator_domains": ["example"],                  host names under them never reach the
//                                                       screen; none listed: nothing is removed
//     "excluded_backend_hosts": ["old.example"],        host names never used as backends
//     "tvmaze_base_url": "https://api.tvmaze.com",      TV show plots; absent: the public API,
//                                                       "": no TV show lookups
//     "tmdb_api_key": "",                               movie database key (a secret, like
//                                                       app_key); empty by default
//     "piped_api_instances": ["https://piped.example"]  trailer stream lists, the first two
//                                                       asked in order; none: not asked
//     "radio_directory_bases": ["https://de1…"],         radio directory mirrors, in order;
//                                                       absent: the directory's public ones
//     "radio_directory_blocked_hosts": ["at1…"],        directory hosts never used
//     "radio_directory_discovery_base": "https://all…"  where the mirror list is asked
//   }
struct OperatorSettings {
  static constexpr const char* kFileName = "operator_settings.json";
  // Names another settings file; tests and trials point it at their own.
  static constexpr const char* kPathVariable = "TARVIO_OPERATOR_SETTINGS";
  static constexpr const char* kPublicTvmazeBaseUrl = "https://api.tvmaze.com";
  // The radio directory's public servers: two fixed mirrors, then its round-robin address, which
  // also lists the mirrors.
  static constexpr const char* kPublicRadioDirectoryDiscoveryBase =
      "https://all.api.radio-browser.info";
  static std::vector<std::string> publicRadioDirectoryBases();
  static std::vector<std::string> publicRadioDirectoryBlockedHosts();

  std::vector<std::string> panelApiHosts{};
  std::string panelApiExtraHost{};
  std::string trailerKeysHost{};
  std::string trailerKeysExcludedHostMark{};
  std::string updateDownloadHost{};
  std::vector<std::string> panelSyncHosts{};
  std::string appKey{};
  std::vector<std::string> backendHosts{};
  std::vector<std::string> emergencyBackendHosts{};
  std::vector<std::pair<std::string, double>> backendHostScores{};
  std::vector<std::string> operatorPanelDomains{};  // lower case
  std::string liveCategoryIconHost{};
  std::string liveLogoImageHost{};
  LiveEpgIds liveEpgIds{};
  std::vector<std::string> operatorDomains{};  // lower case
  // The home live strip's order: the guide ids of national channels, two flagships first.
  std::vector<std::string> homeLiveStripEpgIds{};    // lower case
  std::vector<std::string> excludedBackendHosts{};   // lower case
  std::string tvmazeBaseUrl = kPublicTvmazeBaseUrl;  // empty: no TV show lookups
  std::string tmdbApiKey{};                          // a secret: never logged
  std::vector<std::string> pipedApiInstances{};
  std::vector<std::string> radioDirectoryBases = publicRadioDirectoryBases();
  std::vector<std::string> radioDirectoryBlockedHosts = publicRadioDirectoryBlockedHosts();
  std::string radioDirectoryDiscoveryBase = kPublicRadioDirectoryDiscoveryBase;

  // Reads the settings object. Never fails: a value of the wrong kind, an address that is not
  // http or https, or an application key that cannot stand in a header is dropped and logged
  // (by its key, never by the key's value).
  static OperatorSettings fromJson(const support::json::Value& object);
  // The settings of a file; an absent, unreadable or malformed file gives empty settings and a
  // log line.
  static OperatorSettings loadFile(const QString& path);
  // The file named by TARVIO_OPERATOR_SETTINGS when set, else operator_settings.json in the
  // program's data folder (beside the application library).
  static QString defaultFilePath();
  // The process-wide settings, read from defaultFilePath() on first use; the names of the values
  // that are not set are logged once then. UI thread only.
  static const OperatorSettings& current();

  // Whether a panel address is on one of the operator's panel domains (the host is the domain or
  // one of its subdomains). Only there do the operator's by-id tables name real streams and
  // categories.
  bool isOperatorPanel(std::string_view serverUrl) const;

  // Names (file keys) of the values that are not set.
  std::vector<std::string> missingValues() const;

  bool operator==(const OperatorSettings&) const = default;
};

}  // namespace tarvio::data
