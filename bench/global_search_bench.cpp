// Global search over a large cached catalogue, through the program's own search: the loopback
// panel serves 30,000 channels, 100,000 movies and 20,000 series with Romanian diacritics, the
// account signs in on a temporary database, and the search runs over its live, movie and series
// repositories. First the catalogue is downloaded and cached; then a new container on the same
// database opens the screen (the channel list read and held, the search indexes built from the
// cache) and each query is typed a letter at a time, from one letter to a text nothing matches.
// Each keystroke is timed from the text change to the published results; every stretch the UI
// loop spends on one event (or on the keystroke's own call) is timed too. Targets: 50 ms a
// keystroke at the median and the 95th percentile, no stretch over 16 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "catalogue/catalogue_search_index.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "shell/global_search_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace {

using namespace tarvio;
using support::blockingWait;
using Clock = std::chrono::steady_clock;

constexpr int kChannels = 30'000;
constexpr int kMovies = 100'000;
constexpr int kSeries = 20'000;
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

double ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

using tarvio::bench::percentile;

using tarvio::bench::loadAverage;

// Times every event the loop delivers (the outermost delivery: one stretch of the loop).
class TimedApplication : public QGuiApplication {
 public:
  using QGuiApplication::QGuiApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (m_depth++ > 0) {
      const bool handled = QGuiApplication::notify(receiver, event);
      --m_depth;
      return handled;
    }
    const auto t0 = Clock::now();
    const bool handled = QGuiApplication::notify(receiver, event);
    note(ms(t0, Clock::now()));
    --m_depth;
    return handled;
  }
  void note(double stretch) {
    if (m_recording) m_stretches.push_back(stretch);
  }
  void record(bool on) { m_recording = on; }
  std::vector<double> take() { return std::exchange(m_stretches, {}); }

 private:
  int m_depth = 0;
  bool m_recording = false;
  std::vector<double> m_stretches;
};

// The panel's saved answers: the whole catalogue, written once.
void save(const QTemporaryDir& dir, const char* action, const std::string& json) {
  QFile file(dir.filePath(QStringLiteral("get_%1.json").arg(QLatin1String(action))));
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(json));
}

// Appends the pieces one by one (GCC 12 sees a false overlap in chained string additions).
void append(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (const auto piece : pieces) out.append(piece);
}

std::string categories(const char* prefix, int count, int firstId) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    append(out, {i ? "," : "", R"({"category_id":")", std::to_string(firstId + i),
                 R"(","category_name":")", prefix, " ", kWords[i % kWordCount], " ",
                 std::to_string(i), R"(","parent_id":0})"});
  }
  return out + "]";
}

void writeCatalogue(const QTemporaryDir& dir) {
  save(dir, "live_categories", categories("Grup", 60, 1));
  std::string live = "[";
  for (int i = 0; i < kChannels; ++i) {
    append(live, {i ? "," : "", R"({"num":)", std::to_string(i + 1), R"(,"name":")", title(i, "TV"),
                  R"(","stream_id":)", std::to_string(i + 1), R"(,"category_id":")",
                  std::to_string(1 + (i / 7) % 60), R"("})"});
  }
  save(dir, "live_streams", live + "]");
  save(dir, "vod_categories", categories("Filme", 40, 1001));
  std::string movies = "[";
  for (int i = 0; i < kMovies; ++i) {
    append(movies, {i ? "," : "", R"({"num":)", std::to_string(i + 1), R"(,"name":")",
                    title(i * 7 + 3, "Film"), R"(","stream_id":)", std::to_string(100'000 + i),
                    R"(,"category_id":")", std::to_string(1001 + (i / 11) % 40),
                    R"(","container_extension":"mkv"})"});
  }
  save(dir, "vod_streams", movies + "]");
  save(dir, "series_categories", categories("Seriale", 20, 2001));
  std::string series = "[";
  for (int i = 0; i < kSeries; ++i) {
    append(series,
           {i ? "," : "", R"({"num":)", std::to_string(i + 1), R"(,"name":")",
            title(i * 5 + 1, "Serial"), R"(","series_id":)", std::to_string(500'000 + i),
            R"(,"category_id":")", std::to_string(2001 + (i / 13) % 20), R"(","genre":"Dramă"})"});
  }
  save(dir, "series", series + "]");
}

panel::HttpClientProfiles patientProfiles() {
  using namespace std::chrono_literals;
  panel::HttpClientProfiles p;
  p.api = {120s, 120s};
  return p;
}

std::unique_ptr<support::state::ProviderContainer> signedIn(
    const QString& folder, test_panel::TestPanel& panel,
    const std::shared_ptr<support::secure_store::InMemorySecureStore>& keyring) {
  auto database = std::make_shared<data::DatabaseHelper>(folder);
  auto c = std::make_unique<support::state::ProviderContainer>(
      std::vector<support::state::ProviderOverride>{
          frame::databaseHelperProvider.overrideWithValue(database),
          frame::secureStoreProvider.overrideWithValue(keyring),
          frame::catalogueClientProfilesProvider.overrideWithValue(patientProfiles())});
  const frame::LoginCredentials login{panel.baseUrl(), "bench", "bench", std::nullopt, {}};
  if (!blockingWait(c->notifier(frame::authProvider).loginFromResolvedCredentials(login))) {
    return nullptr;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
  QTemporaryDir saved;
  writeCatalogue(saved);
  test_panel::TestPanel panel(test_panel::CatalogueSize::tiny());
  panel.addAccount({.username = "bench", .password = "bench"});
  panel.setSavedAnswers(std::make_shared<test_panel::SavedAnswers>(saved.path().toStdString()));
  panel.start();
  std::printf("load average before: %s\n", loadAverage().c_str());

  QTemporaryDir dir;
  auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
  {
    // The first sign-in downloads and caches the catalogue.
    auto c = signedIn(dir.path(), panel, keyring);
    if (!c) {
      std::fprintf(stderr, "sign-in failed\n");
      return 1;
    }
    const auto t0 = Clock::now();
    blockingWait(c->notifier(shell::globalSearchProvider).prepare());
    std::printf("  download and cache of the catalogue: %.0f ms\n", ms(t0, Clock::now()));
  }
  auto c = signedIn(dir.path(), panel, keyring);
  if (!c) return 1;
  catalogue::CatalogueSearchIndex::instance().dropAccount(
      c->read(frame::authProvider).session->account.id);
  auto& notifier = c->notifier(shell::globalSearchProvider);
  app.record(true);
  const auto opened = Clock::now();
  blockingWait(notifier.prepare());
  const double openMs = ms(opened, Clock::now());
  const auto openStretches = app.take();

  const char* const queries[] = {"stiri national", "țară", "filmul 4711", "spatiu serial",
                                 "zzqxw nimic"};
  std::vector<double> keystrokes;
  std::vector<double> stretches;
  double longest = 0;
  std::string longestAt;
  for (int round = 0; round < 3; ++round) {
    for (const char* query : queries) {
      const std::string text(query);
      // A letter at a time (whole UTF-8 characters).
      for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
        const std::string typed = text.substr(0, end);
        const auto t0 = Clock::now();
        auto search = notifier.search(typed);
        app.note(ms(t0, Clock::now()));  // the keystroke's own call, up to its first wait
        blockingWait(std::move(search));
        keystrokes.push_back(ms(t0, Clock::now()));
        for (double s : app.take()) {
          stretches.push_back(s);
          if (s > longest) {
            longest = s;
            longestAt = "\"" + typed + "\" of round " + std::to_string(round + 1);
          }
        }
      }
      if (round == 0) {
        const auto& r = notifier.state();
        std::printf("  \"%s\": %zu live, %zu movies, %zu series\n", query, r.live.size(),
                    r.movies.size(), r.series.size());
      }
    }
  }
  app.record(false);
  const double median = percentile(keystrokes, 0.5);
  const double p95 = percentile(keystrokes, 0.95);
  std::printf("global search over %d channels, %d movies, %d series (%zu keystrokes)\n", kChannels,
              kMovies, kSeries, keystrokes.size());
  std::printf(
      "  opening the screen (list held, indexes built from the cache): %.1f ms, longest "
      "stretch %.1f ms\n",
      openMs,
      openStretches.empty() ? 0.0 : *std::max_element(openStretches.begin(), openStretches.end()));
  std::printf("  keystroke median %.2f ms, p95 %.2f ms (target %.0f ms): %s\n", median, p95,
              kKeystrokeTargetMs,
              median <= kKeystrokeTargetMs && p95 <= kKeystrokeTargetMs ? "met" : "MISSED");
  std::printf(
      "  UI-loop stretches while typing: median %.2f ms, p95 %.2f ms, longest %.2f ms at %s "
      "(target %.0f ms): %s\n",
      percentile(stretches, 0.5), percentile(stretches, 0.95), longest, longestAt.c_str(),
      kStretchTargetMs, longest <= kStretchTargetMs ? "met" : "MISSED");
  std::printf("load average after: %s\n", loadAverage().c_str());
  c.reset();
  panel.stop();
  return 0;
}
