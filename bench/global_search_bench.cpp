// Global search over a large cached catalogue: 30,000 channels, 100,000 movies and 20,000
// series, names with Romanian diacritics. Each query is typed a letter at a time, from one
// letter to a text nothing matches; each keystroke is timed from the text change to the
// published results, and the longest stretch the UI loop spends in one search is reported (the
// search runs on it). Live filters the list the screen holds; movies and series answer from the
// repositories' in-memory search index. Targets: 50 ms a keystroke at the median and the 95th
// percentile, no stretch over 16 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QCoreApplication>

#include "catalogue/catalogue_search_index.h"
#include "shell/global_search_notifier.h"

namespace {

using tarvio::catalogue::CatalogueKind;
using tarvio::catalogue::CatalogueSearchIndex;
using tarvio::shell::GlobalSearchNotifier;
using Clock = std::chrono::steady_clock;

constexpr int kChannels = 30'000;
constexpr int kMovies = 100'000;
constexpr int kSeries = 20'000;
constexpr std::int64_t kAccount = 1;
constexpr double kKeystrokeTargetMs = 50;
constexpr double kStretchTargetMs = 16;

const char* const kWords[] = {"Știri",    "Național", "Sport",   "Țară",       "Filmul",
                              "Antena",   "Muzică",   "Copii",   "Documentar", "Istorie",
                              "Natură",   "Cinema",   "Comedie", "Acțiune",    "Dramă",
                              "Aventură", "Românesc", "Spațiu"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

std::string title(int i, const char* kind) {
  return std::string(kWords[i % kWordCount]) + " " + kWords[(i / kWordCount) % kWordCount] + " " +
         kind + " " + std::to_string(i);
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto live = std::make_shared<std::vector<tarvio::data::LiveStream>>();
  for (int i = 0; i < kChannels; ++i) {
    tarvio::data::LiveStream s;
    s.streamId = i + 1;
    s.num = i + 1;
    s.name = title(i, "TV");
    s.categoryName = std::string("Grup ") + kWords[(i / 7) % kWordCount];
    live->push_back(std::move(s));
  }
  auto movies = std::make_shared<std::unordered_map<std::int64_t, tarvio::data::VodStream>>();
  std::vector<CatalogueSearchIndex::Row> movieRows;
  for (int i = 0; i < kMovies; ++i) {
    tarvio::data::VodStream m;
    m.streamId = 100'000 + i;
    m.name = title(i * 7 + 3, "Film");
    m.categoryName = std::string("Filme ") + kWords[(i / 11) % kWordCount];
    movieRows.push_back({m.streamId, m.name, *m.categoryName, "c" + std::to_string(i % 40)});
    movies->emplace(m.streamId, std::move(m));
  }
  auto series = std::make_shared<std::unordered_map<std::int64_t, tarvio::data::SeriesListItem>>();
  std::vector<CatalogueSearchIndex::Row> seriesRows;
  for (int i = 0; i < kSeries; ++i) {
    tarvio::data::SeriesListItem s;
    s.seriesId = 500'000 + i;
    s.name = title(i * 5 + 1, "Serial");
    s.categoryName = std::string("Seriale ") + kWords[(i / 13) % kWordCount];
    seriesRows.push_back({s.seriesId, s.name, *s.categoryName, "s" + std::to_string(i % 20)});
    series->emplace(s.seriesId, std::move(s));
  }
  auto& index = CatalogueSearchIndex::instance();
  const auto builtAt = Clock::now();
  index.build(kAccount, CatalogueKind::vod, false, index.epoch(kAccount, CatalogueKind::vod),
              std::move(movieRows));
  index.build(kAccount, CatalogueKind::series, false, index.epoch(kAccount, CatalogueKind::series),
              std::move(seriesRows));
  const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - builtAt).count();

  GlobalSearchNotifier::Sources sources;
  sources.allLive = [live] { return live; };
  sources.movies = [movies, &index](const std::string& text) {
    std::vector<tarvio::data::VodStream> out;
    for (auto id : index.search(kAccount, CatalogueKind::vod, false, text, std::nullopt)) {
      out.push_back(movies->at(id));
    }
    return std::optional(std::move(out));
  };
  sources.series = [series, &index](const std::string& text) {
    std::vector<tarvio::data::SeriesListItem> out;
    for (auto id : index.search(kAccount, CatalogueKind::series, false, text, std::nullopt)) {
      out.push_back(series->at(id));
    }
    return std::optional(std::move(out));
  };
  GlobalSearchNotifier notifier([sources] { return sources; });

  const char* const queries[] = {"stiri national", "țară", "filmul 4711", "spatiu serial",
                                 "zzqxw nimic"};
  std::vector<double> keystrokes;
  double longest = 0;
  std::string longestAt;
  std::size_t rows = 0;
  for (int round = 0; round < 3; ++round) {
    for (const char* query : queries) {
      const std::string text(query);
      // A letter at a time (whole UTF-8 characters).
      for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
        const auto t0 = Clock::now();
        notifier.search(text.substr(0, end));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const auto& state = notifier.state();
        rows = state.live.size() + state.movies.size() + state.series.size();
        keystrokes.push_back(ms);
        if (ms > longest) {
          longest = ms;
          longestAt = "\"" + text.substr(0, end) + "\" of round " + std::to_string(round + 1);
        }
      }
      std::printf("  \"%s\": %zu live, %zu movies, %zu series\n", query,
                  notifier.state().live.size(), notifier.state().movies.size(),
                  notifier.state().series.size());
    }
  }
  // Where a full scan spends its time: each section alone on a text nothing matches.
  {
    const std::string none = "zzqxw nimic";
    GlobalSearchNotifier::Sources liveOnly;
    liveOnly.allLive = sources.allLive;
    GlobalSearchNotifier held([liveOnly] { return liveOnly; });
    held.search("x");  // folds the held list once, as the screen's first keystroke does
    const auto t0 = Clock::now();
    held.search(none);
    const auto t1 = Clock::now();
    (void)sources.movies(none);
    const auto t2 = Clock::now();
    (void)sources.series(none);
    const auto t3 = Clock::now();
    const auto ms = [](auto a, auto b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::printf("  full scan: live %.2f ms, movies %.2f ms, series %.2f ms\n", ms(t0, t1),
                ms(t1, t2), ms(t2, t3));
  }
  const double median = percentile(keystrokes, 0.5);
  const double p95 = percentile(keystrokes, 0.95);
  std::printf("global search over %d channels, %d movies, %d series (%zu keystrokes)\n", kChannels,
              kMovies, kSeries, keystrokes.size());
  std::printf("  index build %.1f ms; last rows %zu\n", buildMs, rows);
  std::printf("  keystroke median %.2f ms, p95 %.2f ms (target %.0f ms): %s\n", median, p95,
              kKeystrokeTargetMs,
              median <= kKeystrokeTargetMs && p95 <= kKeystrokeTargetMs ? "met" : "MISSED");
  std::printf("  longest UI-loop stretch %.2f ms at %s (target %.0f ms): %s\n", longest,
              longestAt.c_str(), kStretchTargetMs, longest <= kStretchTargetMs ? "met" : "MISSED");
  return 0;
}
