/*
 * Turns the first command-line word into a call of the matching handler. A table maps names to
 * functions that take the remaining arguments and return the process exit code, so a new command
 * needs an entry here and a handler of that shape. The application object, the numeric locale and
 * the log filter are set up before any handler runs.
 */
#include <clocale>
#include <cstdio>
#include <functional>
#include <map>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "command.h"

using namespace tarvio::inspect;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Must follow the application object, whose constructor on Unix applies the environment's
  // locale. Under a comma-decimal locale, C formatting would write 1.5 as 1,5, which is not a JSON
  // number.
  std::setlocale(LC_NUMERIC, "C");
  // Output is JSON on stdout; the product's diagnostics stay quiet unless asked for.
  if (qEnvironmentVariableIsEmpty("INSPECT_VERBOSE"))
    QLoggingCategory::setFilterRules("*.info=false");

  const std::map<QString, std::function<int(const QStringList&)>> commands = {
      {"db-init", dbInitCommand},
      {"login", loginCommand},
      {"live-streams", liveStreamsCommand},
      {"live-categories", liveCategoriesCommand},
      {"vod-streams", vodStreamsCommand},
      {"vod-categories", vodCategoriesCommand},
      {"vod-info", vodInfoCommand},
      {"series", seriesCommand},
      {"series-categories", seriesCategoriesCommand},
      {"series-info", seriesInfoCommand},
      {"short-epg", shortEpgCommand},
      {"xmltv", xmltvCommand},
      {"cache-load", cacheLoadCommand},
      {"genre-rows", genreRowsCommand},
      {"live-rows", liveRowsCommand},
      {"catalogue", catalogueCommand},
      {"strings", stringsCommand},
      {"sports-seed", sportsSeedCommand},
      {"sports-hub", sportsHubCommand},
      {"sports-match", sportsMatchCommand},
      {"offline-download", offlineDownloadCommand},
      {"radio-stations", radioStationsCommand},
      {"radio-cache", radioCacheCommand},
      {"update-check", updateCheckCommand},
      {"parental-set", parentalSetCommand},
      {"device-token", deviceTokenCommand},
  };
  const QStringList args = app.arguments().mid(1);
  // The empty test goes first because first() needs an element, and the contains() test keeps at()
  // below from throwing.
  if (args.isEmpty() || !commands.contains(args.first())) {
    std::fprintf(stderr, "usage: inspect COMMAND ARGS...\ncommands:");
    for (const auto& [name, _] : commands) std::fprintf(stderr, " %s", qPrintable(name));
    std::fprintf(stderr, "\n");
    return kExitBadInput;
  }
  return commands.at(args.first())(args.mid(1));
}
