// inspect live-rows STREAMS_FILE [CATEGORIES_FILE] [--normal] [--operator-panel]: saved
// get_live_streams (and get_live_categories) answers taken through the live list rules: category
// presentation, radio exclusion and family consolidation. Prints one JSON line per list row, then
// the counts and the time the rules took.
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QElapsedTimer>
#include <QFile>

#include "catalogue/live_category_presentation.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_separator_detector.h"
#include "catalogue/radio_detector.h"
#include "command.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::inspect {

namespace {

using catalogue::LiveChannelGroupService;
using support::json::Document;
using support::json::Writer;

// The parsed answer of a file that must hold a JSON list; none (after a message) otherwise.
std::optional<Document> readList(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "inspect: cannot read %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return std::nullopt;
  }
  try {
    // Text that is not JSON leaves through the catch below; valid JSON of another kind, such as an
    // object, is turned away by the array test.
    auto doc = Document::parse(file.readAll().toStdString());
    if (!doc.root().isArray()) {
      std::fprintf(stderr, "inspect: %s: expected a JSON list, found %s\n", qPrintable(path),
                   support::json::kindName(doc.root().kind()));
      return std::nullopt;
    }
    return doc;
  } catch (const support::json::JsonError& e) {
    std::fprintf(stderr, "inspect: %s: not JSON: %s\n", qPrintable(path), e.what());
    return std::nullopt;
  }
}

// Writes by length, not up to a terminator, so a zero byte inside the text would not cut the line
// short.
void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

// Both files are read and converted before any rule runs, so a bad argument or file leaves stdout
// empty and ends with kExitBadInput.
int liveRowsCommand(const QStringList& args) {
  QStringList files;
  bool normal = false;
  bool operatorPanel = false;
  // Flags may stand anywhere. Anything else counts as a file, in order: streams first, categories
  // second.
  for (const QString& arg : args) {
    if (arg == QLatin1String("--normal")) {
      normal = true;
    } else if (arg == QLatin1String("--operator-panel")) {
      operatorPanel = true;
    } else {
      files << arg;
    }
  }
  if (files.isEmpty() || files.size() > 2) {
    std::fprintf(stderr,
                 "usage: inspect live-rows STREAMS_FILE [CATEGORIES_FILE] [--normal] "
                 "[--operator-panel]\n");
    return kExitBadInput;
  }
  const auto streamsDoc = readList(files[0]);
  if (!streamsDoc) return kExitBadInput;
  std::optional<Document> categoriesDoc;
  // The assignment inside the condition runs only when a second file was named. With one file
  // categoriesDoc stays empty, which is no error: the category list is then simply empty.
  if (files.size() == 2 && !(categoriesDoc = readList(files[1]))) return kExitBadInput;

  std::vector<data::LiveStream> streams;
  std::vector<data::LiveCategory> panelCategories;
  try {
    // A well-formed list can still hold entries that do not fit the records, so the conversion has
    // its own catch and message.
    streams = data::liveStreamListFromJson(streamsDoc->root());
    if (categoriesDoc) panelCategories = data::liveCategoryListFromJson(categoriesDoc->root());
  } catch (const support::json::JsonError& e) {
    std::fprintf(stderr, "inspect: live-rows: %s\n", e.what());
    return kExitBadInput;
  }

  LiveChannelGroupService service;
  // Both settings go in before the service is used, since the presentation context and the
  // consolidation below are taken from this same instance.
  service.setListMode(normal ? data::LiveListMode::normal : data::LiveListMode::compact);
  service.setOnOperatorPanel(operatorPanel);

  // The clock covers the category and stream rules, but not reading, parsing or printing.
  QElapsedTimer timer;
  timer.start();
  auto context = catalogue::LiveCategoryPresentationContext::of(service);
  std::unordered_map<std::string, std::string> panelNames;
  std::unordered_map<std::string, std::string> shownNames;
  std::size_t radioCategories = 0;
  for (const auto& c : panelCategories) {
    // Entered before the radio test, because the stream filter below needs the panel's names of
    // radio categories too; shownNames leaves those out. emplace keeps the first entry, so when an
    // id comes twice the later name is ignored here, though each entry still counts towards the
    // totals.
    panelNames.emplace(c.categoryId, c.categoryName);
    if (catalogue::RadioDetector::isRadioCategory(c)) {
      ++radioCategories;
      continue;
    }
    shownNames.emplace(c.categoryId,
                       catalogue::applyLiveCategoryPresentation(c, context).categoryName);
  }
  const auto kept = catalogue::RadioDetector::excludeRadioStreams(streams, panelNames);
  const auto rows = service.consolidateForDisplay(kept);
  // Nanoseconds keep the fraction that whole milliseconds would lose: 2500000 ns gives 2.5.
  const double ruleMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

  for (const auto& row : rows) {
    // A row may belong to no group. It then gets an empty familyKey and an empty tier list, so the
    // same fields are written for each row.
    const auto group = service.groupForListStream(row);
    std::vector<std::string> tiers;
    if (group) {
      for (const auto tier : LiveChannelGroupService::availableTiers(*group)) {
        tiers.emplace_back(catalogue::liveQualityTierLabel(tier));
      }
    }
    // There is no shown name when no categories file was given, when the file lacks the id, or
    // when the category is a radio one. The field then gets an empty optional, not an empty name.
    const auto shown = shownNames.find(row.categoryId);
    Writer w;
    w.beginObject()
        .field("num", row.num)
        .field("name", service.formatListDisplayName(row))
        .field("badge",
               catalogue::liveQualityTierLabel(LiveChannelGroupService::tierBadgeForStream(row)))
        .field("streamId", row.streamId)
        .field("epgChannelId", row.epgChannelId)
        .field("epgLookupStreamIds", service.epgLookupStreamIds(row))
        .field("familyKey", group ? group->key : std::string())
        .field("tiers", tiers)
        .field("archiveDays", service.archiveDurationDaysForList(row))
        .field("separator", catalogue::LiveSeparatorDetector::isSeparatorChannel(row))
        .field("category", shown == shownNames.end() ? std::optional<std::string>()
                                                     : std::optional(shown->second))
        .endObject();
    printLine(w.text());
  }
  // count is taken after consolidation and streams before the radio filter. With 100 streams, 90
  // kept and 40 rows, this gives count 40, streams 100 and radioExcluded 10. categories includes
  // the radio ones.
  Writer counts;
  counts.beginObject()
      .field("count", rows.size())
      .field("streams", streams.size())
      .field("radioExcluded", streams.size() - kept.size())
      .field("categories", panelCategories.size())
      .field("radioCategories", radioCategories)
      .field("families", service.familyCount())
      .field("ms", ruleMs)
      .endObject();
  printLine(counts.text());
  return kExitOk;
}

}  // namespace tarvio::inspect
