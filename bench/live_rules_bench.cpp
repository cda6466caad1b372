// The live list rules at catalogue size, beside decoding the same channels: consolidation of a
// 20,000-channel list (a tenth of them pilot stations in two or three qualities) and the rebuild
// of the catalogue index, each twice (the second pass must leave the index's sizes unchanged),
// radio exclusion over the 20,000 and the presentation of 1,000 categories. Targets on the
// development machine: consolidation under 100 ms (it runs on the UI loop as a list opens),
// radio exclusion under 20 ms, presentation under 10 ms.
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "bench_basics.h"
#include "catalogue/live_category_presentation.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/radio_detector.h"
#include "data/config/operator_settings.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "support/json/document.h"
#include "support/json/writer.h"

namespace {

using tarvio::catalogue::LiveChannelGroupService;
using tarvio::data::LiveStream;
using tarvio::support::json::Document;
using tarvio::support::json::Writer;
using Clock = std::chrono::steady_clock;
using tarvio::bench::loadAverage;
using tarvio::bench::msSince;

constexpr int kChannels = 20'000;
constexpr int kCategories = 1'000;
constexpr double kConsolidateTargetMs = 100;
constexpr double kRadioTargetMs = 20;
constexpr double kPresentationTargetMs = 10;

const char* const kPilots[] = {"Pro TV",        "Antena 1", "Kanal D",       "Digi Sport 1",
                               "Prima Sport 2", "HBO",      "HBO 2",         "Acasa",
                               "Antena 3 CNN",  "TVR 1",    "Eurosport 1",   "National Geographic",
                               "Diva",          "B1 TV",    "Happy Channel", "Cinemax"};
const char* const kQualities[] = {" FHD", " HD", " SD", " HD backup", "", " 4K"};

std::string liveAnswer() {
  Writer w;
  w.beginArray();
  for (int i = 0; i < kChannels; ++i) {
    std::string name;
    std::string epg;
    if (i % 10 == 0) {
      const int pilot = (i / 10) % 16;
      // Two or three qualities per station, spread over the list.
      name = std::string(kPilots[pilot]) + kQualities[(i / 160) % (pilot % 2 == 0 ? 3 : 2)];
    } else if (i % 97 == 0) {
      name = "Radio " + std::to_string(i) + " FM";
    } else {
      name = "RO| Channel " + std::to_string(i) + (i % 3 == 0 ? " FHD" : " HD");
      epg = "channel" + std::to_string(i) + ".ro";
    }
    w.beginObject()
        .field("num", i + 1)
        .field("name", name)
        .field("stream_type", "live")
        .field("stream_id", i + 1)
        .field("stream_icon", "http://logos.example.net/channels/" + std::to_string(i) + ".png")
        .field("epg_channel_id", epg)
        .field("category_id", std::to_string(i % 60 + 1))
        .field("tv_archive", i % 7 == 0 ? 1 : 0)
        .field("tv_archive_duration", i % 7 == 0 ? "3" : "0")
        .endObject();
  }
  w.endArray();
  return w.take();
}

std::vector<tarvio::data::LiveCategory> categories() {
  const char* const kNames[] = {"[RO] Sport",     "\u2730 RO - Filme \u2730",
                                "Deutsch - Doku", "England - Sport",
                                "Albania",        "SPORT  Fotbal",
                                "Kids",           "[XY] Misc",
                                "EX-YU Film",     "Adult Zone"};
  std::vector<tarvio::data::LiveCategory> list;
  for (int i = 0; i < kCategories; ++i) {
    list.push_back({.categoryId = std::to_string(2900 + i), .categoryName = kNames[i % 10]});
  }
  return list;
}

void report(const char* what, double ms, double targetMs) {
  std::printf("%-44s %8.2f ms  (target %.0f ms%s)\n", what, ms, targetMs,
              ms <= targetMs ? "" : ", MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
  std::printf("live rules over %d channels, %d categories; load average %s\n", kChannels,
              kCategories, loadAverage().c_str());

  const auto settings =
      tarvio::data::OperatorSettings::loadFile(QStringLiteral(TARVIO_LIVE_RULES_SETTINGS));
  LiveChannelGroupService service;
  service.setTables(tarvio::catalogue::LiveChannelTables::fromIds(settings.liveEpgIds));
  service.setOnOperatorPanel(true);

  const std::string answer = liveAnswer();
  auto start = Clock::now();
  const auto doc = Document::parse(answer);
  const auto streams = tarvio::data::liveStreamListFromJson(doc.root());
  std::printf("%-44s %8.2f ms  (%zu channels, %.1f MB)\n", "decode get_live_streams",
              msSince(start), streams.size(), answer.size() / 1e6);

  const auto sizes = [&] {
    return std::to_string(service.familyCount()) + " families, " +
           std::to_string(service.groupedStreamCount()) + " grouped, " +
           std::to_string(service.catchupKeyCount()) + "/" +
           std::to_string(service.catchupStreamCount()) + " catch-up keys/streams";
  };
  // Each operation twice over the same list: the second pass must find nothing new.
  const auto twice = [&](const char* what, auto run, double targetMs) {
    std::string afterFirst;
    for (int pass = 1; pass <= 2; ++pass) {
      start = Clock::now();
      const std::size_t rows = run();
      const double ms = msSince(start);
      const std::string label = std::string(what) + ", pass " + std::to_string(pass);
      if (targetMs > 0) {
        report(label.c_str(), ms, targetMs);
      } else {
        std::printf("%-44s %8.2f ms\n", label.c_str(), ms);
      }
      std::printf("    %zu rows; %s\n", rows, sizes().c_str());
      if (pass == 1) afterFirst = sizes();
    }
    std::printf("    second pass left the sizes %s\n",
                afterFirst == sizes() ? "unchanged" : "CHANGED");
  };
  twice(
      "consolidateForDisplay", [&] { return service.consolidateForDisplay(streams).size(); },
      kConsolidateTargetMs);
  twice(
      "rebuildIndexFromCatalog",
      [&] {
        service.rebuildIndexFromCatalog(streams);
        return streams.size();
      },
      0);

  std::unordered_map<std::string, std::string> names;
  for (int c = 1; c <= 60; ++c) names.emplace(std::to_string(c), c == 60 ? "Radiouri" : "General");
  start = Clock::now();
  const auto kept = tarvio::catalogue::RadioDetector::excludeRadioStreams(streams, names);
  report("excludeRadioStreams", msSince(start), kRadioTargetMs);
  std::printf("    %zu of %zu kept\n", kept.size(), streams.size());

  const auto list = categories();
  const tarvio::catalogue::LiveCategoryPresentationContext context{
      .iconHost = "https://img.example", .operatorPanel = true};
  start = Clock::now();
  std::size_t changed = 0;
  for (const auto& c : list) {
    if (!(tarvio::catalogue::applyLiveCategoryPresentation(c, context) == c)) ++changed;
  }
  report("applyLiveCategoryPresentation", msSince(start), kPresentationTargetMs);
  std::printf("    %zu of %zu changed\n", changed, list.size());
  return 0;
}
