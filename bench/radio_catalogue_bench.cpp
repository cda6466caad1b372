// The radio catalogue's costs: decoding and encoding station lists (80, the longest directory
// list, and 5,000), writing a 200 KB list to the cache (changed and unchanged), the browse
// state's visible lists over 5,000 favourites and 250 countries under every order and filter,
// and one directory request past a dead mirror beside a direct one (loopback mirrors). Target:
// a visible-list read within 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "data/local/database_helper.h"
#include "radio/directory/radio_browser_api_client.h"
#include "radio/local/radio_browser_catalog_dao.h"
#include "radio/radio_browser_ui_state.h"
#include "radio_directory_panel.h"
#include "support/coro/blocking_wait.h"

namespace {

using tarvio::bench::msSince;
using tarvio::radio::RadioBrowserCatalogDao;
using tarvio::radio::RadioBrowserCountry;
using tarvio::radio::RadioBrowserStation;
using tarvio::support::blockingWait;
using Clock = std::chrono::steady_clock;

// How often bestOf repeats a measurement unless told otherwise, and how many rounds failover runs.
constexpr int kRuns = 15;
constexpr double kVisibleTargetMs = 2.0;

// Builds the list from the index alone, so each run of the benchmark measures the same data. Names
// are shuffled by a multiplier with no factor in common with the counts used here: for 5,000
// stations, index 1 gives "Radio Station 2919" and index 2 gives 838, each number coming up once.
// That leaves the name sorts real work to do.
std::vector<RadioBrowserStation> stations(int count) {
  const char* codecs[] = {"MP3", "AAC", "AAC+", "FLAC", "OGG", "mpeg", ""};
  const int bitrates[] = {0, 64, 128, 160, 192, 256, 320};
  std::vector<RadioBrowserStation> list;
  for (int i = 0; i < count; ++i) {
    // Adding to 100000000 keeps the last group at nine digits, so ids are distinct and equally
    // long. Codec and bitrate share i % 7 and therefore come in fixed pairs, such as AAC with 64
    // and FLAC with 160. The initializers must stay in the order in which the struct declares its
    // fields.
    list.push_back({.stationuuid = "9617a958-0601-11e8-ae97-" + std::to_string(100000000 + i),
                    .name = "Radio Station " + std::to_string((i * 7919) % count),
                    .url = "http://stream.example.net/" + std::to_string(i),
                    .urlResolved = "http://stream.example.net/" + std::to_string(i) + ".mp3",
                    .favicon = "http://logos.example.net/" + std::to_string(i) + ".png",
                    .tags = "pop,dance,hits,radio " + std::to_string(i % 50),
                    .country = "Country " + std::to_string(i % 200),
                    .countrycode = i % 5 == 0 ? "RO" : "DE",
                    .language = "romanian",
                    .votes = (i * 31) % 5000,
                    .bitrate = bitrates[i % 7],
                    .codec = codecs[i % 7],
                    .hls = i % 9 == 0,
                    .hasExtendedInfo = i % 3 == 0});
  }
  return list;
}

// Text and a number; GCC 12 at -O3 warns of "literal" + std::string (-Wrestrict).
std::string numbered(std::string_view text, long number) {
  std::string out(text);
  out.append(std::to_string(number));
  return out;
}

// Keeps the shortest of the runs, in milliseconds, because other work on the machine can only
// lengthen a run. The callable is run again and again, so whatever it changes outside itself
// carries over from one run to the next; cacheWrites relies on this.
template <class F>
double bestOf(F&& run, int runs = kRuns) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, msSince(start));
  }
  return best;
}

void codecs() {
  for (const int count : {80, 5000}) {
    const auto list = stations(count);
    std::string json;
    // The encoded text is kept outside the lambda because the decode below takes it as its input.
    const double encode = bestOf([&] { json = RadioBrowserCatalogDao::encodeStations(list); });
    // The count is printed as "read back", which lets a reader check it against the number of
    // stations encoded.
    std::size_t decoded = 0;
    const double decode =
        bestOf([&] { decoded = RadioBrowserCatalogDao::decodeStations(json).size(); });
    std::printf("stations %5d: encode %.3f ms, decode %.3f ms (%zu KB, %zu read back)\n", count,
                encode, decode, json.size() / 1024, decoded);
  }
}

// Times two kinds of write under one cache key. The changed case hands over the station list, the
// unchanged case a text encoded beforehand. The directory is declared first so that it is
// destroyed last, after the DAO and the helper that work in it.
void cacheWrites() {
  QTemporaryDir dir;
  tarvio::data::DatabaseHelper helper(dir.path());
  RadioBrowserCatalogDao dao(helper);
  auto list = stations(600);
  std::string payload = RadioBrowserCatalogDao::encodeStations(list);
  // Fills the key before timing starts, so that the first timed write also meets an existing
  // entry.
  blockingWait(dao.write("tag:bench", payload));
  int variant = 0;
  const double changed = bestOf([&] {
    // Station 0 starts with 0 votes and gets 1, 2, 3 and so on, so no timed write repeats the
    // content before it.
    list[0].votes = ++variant;
    blockingWait(dao.writeStations("tag:bench", list));
  });
  // Encodes the list again after the last change, when station 0 has 15 votes. The text from
  // before the loop still has 0 votes there and would count as a change on its first write.
  payload = RadioBrowserCatalogDao::encodeStations(list);
  const double unchanged = bestOf([&] { blockingWait(dao.write("tag:bench", payload)); });
  std::printf("cache write of %zu KB: changed %.3f ms, unchanged %.3f ms\n", payload.size() / 1024,
              changed, unchanged);
}

// Times 20 cases: five orders, with and without a query, with and without filters. One state
// object serves them all, and each case sets all four of its settings, so nothing is left over
// from the case before.
void visibleLists() {
  using namespace tarvio::radio;
  RadioBrowserUiState state;
  state.mode = RadioBrowserBrowseMode::favorites;
  state.stations = stations(5000);
  for (int i = 0; i < 250; ++i) {
    // 37 and 250 have no common factor, so each country name appears once but out of order: index
    // 1 gives 37 and index 7 gives 9. The codes repeat, ten values over all rows but the one
    // marked RO.
    state.countries.push_back({.name = numbered("Country ", (i * 37) % 250),
                               .iso31661 = i == 100 ? std::string("RO") : numbered("C", i % 10),
                               .stationcount = (i * 53) % 900});
  }
  double worst = 0;
  const RadioBrowserSort sorts[] = {RadioBrowserSort::defaultOrder, RadioBrowserSort::nameAsc,
                                    RadioBrowserSort::nameDesc, RadioBrowserSort::countAsc,
                                    RadioBrowserSort::countDesc};
  // Printed by the same index as the sorts above, so the two arrays must keep the same order and
  // length.
  const char* sortNames[] = {"default", "nameAsc", "nameDesc", "countAsc", "countDesc"};
  for (int s = 0; s < 5; ++s) {
    for (const char* query : {"", "station 4"}) {
      for (const auto codec : {RadioCodecFilter::any, RadioCodecFilter::mp3}) {
        state.sort = sorts[s];
        state.query = query;
        state.codecFilter = codec;
        // The bitrate filter follows the codec filter: either both are off or both are on.
        state.bitrateFilter = codec == RadioCodecFilter::any ? RadioBitrateFilter::any
                                                             : RadioBitrateFilter::around128;
        std::size_t shown = 0;
        const double st = bestOf([&] { shown = state.visibleStations().size(); }, 5);
        const double co = bestOf([&] { shown += state.visibleCountries().size(); }, 5);
        // Both lists count towards the worst time, so the target applies to countries as well as
        // stations.
        worst = std::max({worst, st, co});
        std::printf(
            "visible %-9s query %-11s filter %-4s: 5,000 stations %.3f ms, 250 countries "
            "%.3f ms\n",
            sortNames[s], query[0] ? "\"station 4\"" : "none",
            codec == RadioCodecFilter::any ? "any" : "mp3", st, co);
      }
    }
  }
  std::printf("visible lists: worst %.3f ms (target %.1f ms) %s\n", worst, kVisibleTargetMs,
              worst <= kVisibleTargetMs ? "ok" : "OVER");
}

// Compares the same request made by a client that knows a stopped mirror and a live one with that
// of a client that knows only the live one. The difference is the price of getting past the dead
// mirror.
void failover() {
  using tarvio::test_panel::RadioDirectoryPanel;
  RadioDirectoryPanel directory(false);
  directory.start();
  directory.mirror(0).stop();  // dead: nothing listens on its address
  // Makes a new client for each request, so that nothing held by an earlier client object, such as
  // what it found out about a mirror, carries over. Creating it is left out of the timing.
  const auto client = [&](std::vector<int> mirrors) {
    tarvio::radio::RadioBrowserApiClient::Options options;
    for (const int i : mirrors) options.builtInBases.push_back(directory.base(i));
    auto c = std::make_unique<tarvio::radio::RadioBrowserApiClient>(std::move(options));
    // Sends each request to the panel's port whichever base address it was built from. The port is
    // copied into the lambda when the client is made.
    c->addRequestInterceptor(
        [port = directory.port()](tarvio::support::http::HttpRequest& r) { r.url.setPort(port); });
    return c;
  };
  double past = 1e9;
  double direct = 1e9;
  // The two cases take turns within a round, so a change in the machine's load touches both alike.
  for (int i = 0; i < kRuns; ++i) {
    auto a = client({0, 1});
    auto start = Clock::now();
    blockingWait(a->getTopVoted(50));
    past = std::min(past, msSince(start));
    auto b = client({1});
    start = Clock::now();
    blockingWait(b->getTopVoted(50));
    direct = std::min(direct, msSince(start));
  }
  std::printf("top 50 past a dead mirror %.3f ms, direct %.3f ms\n", past, direct);
  directory.stop();
}

}  // namespace

// Runs the parts one after another, each with its own data. The exit code is 0 even when a line
// says OVER, so a caller that wants to know about a missed target has to read the output.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Silences info and warning messages, whose printing would otherwise fall inside the timed
  // sections.
  QLoggingCategory::setFilterRules("*.info=false\n*.warning=false");
  std::printf("load average: %s\n", tarvio::bench::loadAverage().c_str());
  codecs();
  cacheWrites();
  visibleLists();
  failover();
  return 0;
}
