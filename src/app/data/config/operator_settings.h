#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "support/json/value.h"

namespace tarvio::data {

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
//     "operator_domains": ["example"],                  host names under them never reach the
//                                                       screen; none listed: nothing is removed
//     "excluded_backend_hosts": ["old.example"]         host names never used as backends
//   }
struct OperatorSettings {
  static constexpr const char* kFileName = "operator_settings.json";
  // Names another settings file; tests and trials point it at their own.
  static constexpr const char* kPathVariable = "TARVIO_OPERATOR_SETTINGS";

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
  std::vector<std::string> operatorDomains{};       // lower case
  std::vector<std::string> excludedBackendHosts{};  // lower case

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

  // Names (file keys) of the values that are not set.
  std::vector<std::string> missingValues() const;

  bool operator==(const OperatorSettings&) const = default;
};

}  // namespace tarvio::data
