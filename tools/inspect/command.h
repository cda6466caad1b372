#pragma once

#include <QStringList>

namespace tarvio::inspect {

// Exit codes: 0 done, 2 bad input (unreadable file, wrong shape, bad arguments), 1 other failure.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

// Every subcommand takes its own arguments (after the subcommand name) and returns an exit code.
int dbInitCommand(const QStringList& args);
int loginCommand(const QStringList& args);
// Saved panel answers read with the product's record readers (records_commands.cpp).
int liveStreamsCommand(const QStringList& args);
int liveCategoriesCommand(const QStringList& args);
int vodStreamsCommand(const QStringList& args);
int vodCategoriesCommand(const QStringList& args);
int vodInfoCommand(const QStringList& args);
int seriesCommand(const QStringList& args);
int seriesCategoriesCommand(const QStringList& args);
int seriesInfoCommand(const QStringList& args);
int shortEpgCommand(const QStringList& args);
int xmltvCommand(const QStringList& args);
// A saved get_vod_streams or get_series answer stored into the movie or series cache of a
// database
// (cache_load_command.cpp).
int cacheLoadCommand(const QStringList& args);
// The home genre rows of a database's catalogue cache (genre_rows_command.cpp).
int genreRowsCommand(const QStringList& args);
// Saved live answers through the live list rules (live_rows_command.cpp).
int liveRowsCommand(const QStringList& args);
// Cold and warm catalogue loads of a panel through the repositories (catalogue_command.cpp).
int catalogueCommand(const QStringList& args);
// The interface texts of keys, and the counted texts, in every language (strings_command.cpp).
int stringsCommand(const QStringList& args);
// The sports cache: seeded as an outside writer fills it, and read through the hub's repository
// (sports_commands.cpp).
int sportsSeedCommand(const QStringList& args);
int sportsHubCommand(const QStringList& args);
int sportsMatchCommand(const QStringList& args);
// The offline download service over a database and a panel (offline_download_command.cpp).
int offlineDownloadCommand(const QStringList& args);
// The radio directory through the client's failover, and the radio cache of a database
// (radio_commands.cpp).
int radioStationsCommand(const QStringList& args);
int radioCacheCommand(const QStringList& args);
// One update check against the operator's update server, and optionally its installer download
// (update_command.cpp).
int updateCheckCommand(const QStringList& args);
// One account's parental settings stored for a trial (parental_command.cpp).
int parentalSetCommand(const QStringList& args);
// The device token of user-data sync stored in the platform's keyring (device_token_command.cpp).
int deviceTokenCommand(const QStringList& args);

}  // namespace tarvio::inspect
