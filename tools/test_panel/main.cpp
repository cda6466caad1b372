// test_panel_server: runs the loopback test panel until interrupted, for trials by hand.
// Usage: test_panel_server [--sports] [--answers DIR | --operator DIR] [--media DIR]
//          [--channels N] [--movies N] [--series N] [--port P] [--vod-pace BYTES_PER_S]
//          [USER PASS]...
// (default account: demo / demo)
// The panel's guide lies around the wall clock, its lists name pictures it serves, and its
// stream addresses play: the media server runs beside it (its media made in DIR with --media,
// else in a temporary folder) and the panel sends every stream address of a known account on to
// it. Each live channel shows a colour of its own with its number in a corner, over paced
// MPEG-TS or HLS; the archive plays the channel, movies and episodes a short film. The first
// line printed is the panel's address, the second the media server's, once its media is made.
// --channels, --movies and --series set how many the generated catalogue has (spread over a few
// categories of equal size). An XMLTV guide of the catalogue is at /xmltv.php.
// With --sports the catalogue has the sport line-up (a sport and a news category) with the
// sports seeder's live matches on air now, in the short EPG and in an XMLTV guide whose address
// is printed.
// With --answers the player API serves DIR/get_<action>.json where one is saved; its channels
// play too, numbered as the saved live list numbers them. The radio stream server (ICY metadata
// and faults) always runs and plays a tone.
// With --operator it also serves the operator's panel and its https update server (a newer
// installer, a rollback package) and writes DIR/operator_settings.json for
// TARVIO_OPERATOR_SETTINGS and DIR/update_ca.crt, the update server's certificate, which a trial
// trusts through the TLS library (see the printed lines).
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "guide_panel.h"
#include "icy_stream_server.h"
#include "operator_panel.h"
#include "radio_directory_panel.h"
#include "test_panel.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"
#include "tls_identity.h"
#include "update_server.h"
#include "xmltv_fixture.h"

namespace {

using tarvio::test_panel::OperatorPanel;
using tarvio::test_panel::UpdateServer;

constexpr const char* kTrialAppKey = "trial-app-key";

// The trial's update server: a newer installer on both Windows channels and one rollback target.
void fillUpdates(UpdateServer& updates) {
  const std::string setup = "tarvio-setup-300.2.180.exe";
  const std::string digest = updates.addPackage(setup, 8 * 1024 * 1024);
  updates.setFile(UpdateServer::kStableManifest,
                  UpdateServer::manifest("300.2.180+3300", updates.urlOf(setup), digest));
  updates.setFile(UpdateServer::kBetaManifest,
                  UpdateServer::manifest("300.2.180+3300", updates.urlOf(setup), digest));
  const std::string package = "tarvio-300.1.0.apk";
  const std::string packageDigest = updates.addPackage(package, 1024 * 1024);
  const QJsonObject entry{{"version", "300.1.0+3000"},
                          {"role", "stable_baseline"},
                          {"apk", QString::fromStdString(updates.urlOf(package))},
                          {"sha256", QString::fromStdString(packageDigest)}};
  updates.setFile(UpdateServer::kRollbackCatalog,
                  QJsonDocument(QJsonObject{{"android", QJsonObject{{"stable_baseline", entry}}}})
                      .toJson(QJsonDocument::Compact)
                      .toStdString());
}

// How many of a kind to generate, as categories of equal size: the most categories (up to six)
// that still hold `least` each, one when none do.
std::pair<int, int> spread(int total, int least) {
  for (int categories = 6; categories > 1; --categories) {
    if (total % categories == 0 && total / categories >= least)
      return {categories, total / categories};
  }
  return {1, total};
}

// The number each live stream id shows: the catalogue's or the saved live list's "num" (the
// id itself where a list gives none).
std::map<std::int64_t, int> channelNumbers(const tarvio::test_panel::TestCatalogue& catalogue,
                                           tarvio::test_panel::SavedAnswers* saved) {
  std::map<std::int64_t, int> numbers;
  const auto list = saved ? saved->answer("get_live_streams", std::nullopt) : std::nullopt;
  if (!list) {
    for (const auto& c : catalogue.channels()) numbers[c.streamId] = c.num;
    return numbers;
  }
  const QJsonArray streams = QJsonDocument::fromJson(QByteArray::fromStdString(*list)).array();
  for (const auto& value : streams) {
    const QJsonObject stream = value.toObject();
    const auto id = stream.value("stream_id").toVariant().toLongLong();
    const int num = stream.value("num").toVariant().toInt();
    if (id > 0) numbers[id] = num > 0 ? num : static_cast<int>(id % 1'000'000);
  }
  return numbers;
}

struct ServerArgs {
  bool sports = false;
  std::string answersDir;
  std::string operatorDir;
  std::string mediaDir;
  std::optional<int> channels, movies, series;
  int port = 0;
  int vodPace = 0;  // the movie and episode files' bytes per second; 0: unpaced
  std::vector<std::pair<std::string, std::string>> accounts;
};

// None, with the reason on standard error, for arguments it cannot read.
std::optional<ServerArgs> parseArgs(int argc, char** argv) {
  ServerArgs args;
  std::vector<std::string> rest;
  const auto count = [](const std::string& text) -> std::optional<int> {
    try {
      std::size_t used = 0;
      const int n = std::stoi(text, &used);
      if (used == text.size() && n >= 0 && n <= 1'000'000) return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool valued = arg == "--answers" || arg == "--operator" || arg == "--media" ||
                        arg == "--channels" || arg == "--movies" || arg == "--series" ||
                        arg == "--port" || arg == "--vod-pace";
    if (arg == "--sports") {
      args.sports = true;
      continue;
    }
    if (!valued) {
      rest.emplace_back(arg);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", argv[i]);
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (arg == "--answers") {
      args.answersDir = value;
    } else if (arg == "--operator") {
      args.operatorDir = value;
    } else if (arg == "--media") {
      args.mediaDir = value;
    } else {
      const auto n = count(value);
      if (!n || (arg == "--port" && *n > 65535)) {
        std::fprintf(stderr, "%s takes a whole number, not %s\n", argv[i - 1], value.c_str());
        return std::nullopt;
      }
      if (arg == "--channels") args.channels = n;
      if (arg == "--movies") args.movies = n;
      if (arg == "--series") args.series = n;
      if (arg == "--port") args.port = *n;
      if (arg == "--vod-pace") args.vodPace = *n;
    }
  }
  if (rest.size() % 2 != 0) {
    std::fprintf(stderr, "accounts come as USER PASS pairs\n");
    return std::nullopt;
  }
  for (std::size_t k = 0; k < rest.size(); k += 2) args.accounts.emplace_back(rest[k], rest[k + 1]);
  return args;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the server threads start

  const auto args = parseArgs(argc, argv);
  if (!args) {
    std::fprintf(stderr,
                 "usage: test_panel_server [--sports] [--answers DIR | --operator DIR] "
                 "[--media DIR] [--channels N] [--movies N] [--series N] [--port P] [--vod-pace B] "
                 "[USER PASS]...\n");
    return 2;
  }
  tarvio::test_panel::CatalogueSize size;
  size.sportLineUp = args->sports;
  if (args->channels) {
    std::tie(size.liveCategories, size.channelsPerCategory) = spread(*args->channels, 6);
  }
  if (args->movies) std::tie(size.vodCategories, size.moviesPerCategory) = spread(*args->movies, 6);
  if (args->series) {
    std::tie(size.seriesCategories, size.seriesPerCategory) = spread(*args->series, 4);
  }
  // Twelve hours of guide that follow the wall clock, six of them over: what is on now and next
  // stays on now and next however long the panel runs.
  size.epgEntriesPerChannel = 24;
  size.guideFollowsClock = true;
  tarvio::test_panel::TestPanel panel(size, std::time(nullptr));
  std::unique_ptr<tarvio::test_panel::GuidePanel> guide;
  if (args->sports) {
    guide = std::make_unique<tarvio::test_panel::GuidePanel>(panel);
    guide->serveDocument("/guide/sports.xml",
                         tarvio::test_panel::makeCatalogueXmltv(panel.catalogue()));
  }
  std::shared_ptr<tarvio::test_panel::SavedAnswers> saved;
  if (!args->answersDir.empty()) {
    saved = std::make_shared<tarvio::test_panel::SavedAnswers>(args->answersDir);
    panel.setSavedAnswers(saved);
  }
  const std::string& operatorDir = args->operatorDir;
  if (args->accounts.empty()) panel.addAccount({.username = "demo", .password = "demo"});
  for (const auto& [user, password] : args->accounts)
    panel.addAccount({.username = user, .password = password});
  // Made at each request: the guide follows the clock.
  panel.addRoute("GET", "/xmltv\\.php",
                 [&catalogue = panel.catalogue()](const httplib::Request&, httplib::Response& res) {
                   res.set_content(tarvio::test_panel::makeCatalogueXmltv(catalogue),
                                   "application/xml");
                 });
  try {
    panel.start("127.0.0.1", args->port);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  panel.servePictureAddresses();                // posters and logos: the panel's pattern pictures
  panel.addRedirectChain("/demo/redirect", 3);  // a chain of three redirects to try resolvers on
  std::printf("%s\n", panel.baseUrl().c_str());
  std::fflush(stdout);

  // The media, made once the panel answers (its first line is what scripts wait for).
  QTemporaryDir scratch;
  const std::string mediaDir =
      args->mediaDir.empty() ? scratch.path().toStdString() : args->mediaDir;
  std::filesystem::create_directories(mediaDir);
  auto media = std::make_unique<tarvio::test_panel::MediaLibrary>(mediaDir);
  const auto numbers = std::make_shared<const std::map<std::int64_t, int>>(
      channelNumbers(panel.catalogue(), saved.get()));
  std::unique_ptr<tarvio::test_panel::MediaServer> mediaServer;
  try {
    media->ensure({tarvio::test_panel::MediaAsset::vod, tarvio::test_panel::MediaAsset::liveTsGop05,
                   tarvio::test_panel::MediaAsset::radioMp3,
                   tarvio::test_panel::MediaAsset::radioAac,
                   tarvio::test_panel::MediaAsset::radioHls});
    // The first channels now; the others as they are first tuned to.
    std::vector<int> first;
    for (const auto& [id, number] : *numbers) {
      if (first.size() < 6) first.push_back(number);
    }
    media->ensureNumberedChannels(first);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot make the media: %s\n", e.what());
    return 1;
  }
  tarvio::test_panel::MediaServerOptions mediaOptions;
  mediaOptions.channelNumber = [numbers](std::int64_t id) {
    const auto it = numbers->find(id);
    return it != numbers->end() ? it->second : static_cast<int>(id % 1'000'000);
  };
  mediaServer = std::make_unique<tarvio::test_panel::MediaServer>(*media, mediaOptions);
  if (args->vodPace > 0) {
    tarvio::test_panel::VodRouteOptions vodOptions;
    vodOptions.bytesPerSecond = args->vodPace;
    mediaServer->setVodRoutes(vodOptions);
  }
  panel.setStreamServer(mediaServer->url(""));
  std::printf("%s\n", mediaServer->url("").c_str());
  std::printf("xmltv %s/xmltv.php\n", panel.baseUrl().c_str());
  if (args->sports) std::printf("sports guide %s/guide/sports.xml\n", panel.baseUrl().c_str());
  // The radio directory: plain http mirrors on 127.0.0.2 to 127.0.0.7, one port for all.
  tarvio::test_panel::RadioDirectoryPanel radio(false);
  radio.start();
  std::string bases;
  for (int i = 0; i < tarvio::test_panel::RadioDirectoryPanel::kMirrors; ++i) {
    // Appended piece by piece: GCC 12 at -O3 takes "," + std::string for an overlapping copy.
    if (i) bases += ',';
    bases += radio.base(i);
  }
  std::printf(
      "radio directory on port %d: {\"radio_directory_bases\": [\"%s\"]}\n"
      "  inspect radio-stations --port %d %s top\n",
      radio.port(), radio.base(0).c_str(), radio.port(), bases.c_str());

  // Internet-radio streams with ICY metadata and their faults, playing the tone.
  tarvio::test_panel::IcyStreamServer icy(media.get());
  icy.start();
  std::printf("radio streams: %s (titles=A|B, fault=stall, ...)\n",
              icy.url("/icy/station.mp3").c_str());

  std::unique_ptr<tarvio::test_panel::TlsIdentity> tls;
  std::unique_ptr<OperatorPanel> operatorPanel;
  std::unique_ptr<UpdateServer> updates;
  if (!operatorDir.empty()) {
    tls = std::make_unique<tarvio::test_panel::TlsIdentity>();
    operatorPanel = std::make_unique<OperatorPanel>(kTrialAppKey, 2);
    operatorPanel->start();
    updates = std::make_unique<UpdateServer>(*tls);
    updates->start();
    fillUpdates(*updates);
    QJsonArray syncHosts;
    for (const auto& url : operatorPanel->baseUrls()) syncHosts.append(QString::fromStdString(url));
    const QJsonObject settings{{"update_download_host", QString::fromStdString(updates->baseUrl())},
                               {"panel_sync_hosts", syncHosts},
                               {"app_key", kTrialAppKey}};
    const std::string settingsPath = operatorDir + "/operator_settings.json";
    const std::string caPath = operatorDir + "/update_ca.crt";
    if (!writeFile(settingsPath, QJsonDocument(settings).toJson().toStdString()) ||
        !writeFile(caPath, tls->pem())) {
      std::fprintf(stderr, "cannot write into %s\n", operatorDir.c_str());
      return 1;
    }
    std::printf("operator panel %s, update server %s\n", operatorPanel->baseUrls().front().c_str(),
                updates->baseUrl().c_str());
    // Qt 6.4 reads trust from the system's certificate folders only (not SSL_CERT_FILE or
    // SSL_CERT_DIR); OpenSSL's own tools take the file directly.
    std::printf(
        "trust: curl --cacert %s; the program: add it to the system's certificates "
        "(/usr/local/share/ca-certificates/, update-ca-certificates)\n",
        caPath.c_str());
    std::printf("trial: TARVIO_OPERATOR_SETTINGS=%s scripts/run\n", settingsPath.c_str());
  }
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  if (updates) updates->stop();
  if (operatorPanel) operatorPanel->stop();
  icy.stop();
  radio.stop();
  mediaServer.reset();
  panel.stop();
  return 0;
}
