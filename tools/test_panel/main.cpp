// test_panel_server: runs the loopback test panel until interrupted, for trials by hand.
// Usage: test_panel_server [--sports] [--answers DIR | --operator DIR] [--media DIR] [USER PASS]...
// (default account: demo / demo)
// With --sports the catalogue has the sport line-up (a sport and a news category) with the
// sports seeder's live matches on air now, in the short EPG and in an XMLTV guide whose address
// is printed.
// With --answers the player API serves DIR/get_<action>.json where one is saved. With --media the
// media server runs too (its media made in DIR) and its base address is printed on a second line:
// its /movie/USER/PASS/<id>.<ext> and /series/... addresses play the VOD file. The radio stream
// server (ICY metadata and faults) always runs; with --media it plays a tone.
// With --operator it also serves the operator's panel and its https update server (a newer
// installer, a rollback package) and writes DIR/operator_settings.json for
// TARVIO_OPERATOR_SETTINGS and DIR/update_ca.crt, the update server's certificate, which a trial
// trusts through the TLS library (see the printed lines).
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

  int first = 1;
  const bool sports = argc > 1 && std::string_view(argv[1]) == "--sports";
  if (sports) ++first;
  tarvio::test_panel::CatalogueSize size;
  size.sportLineUp = sports;
  tarvio::test_panel::TestPanel panel(size, sports ? std::time(nullptr) : 1'709'323'200);
  std::unique_ptr<tarvio::test_panel::GuidePanel> guide;
  if (sports) {
    guide = std::make_unique<tarvio::test_panel::GuidePanel>(panel);
    guide->serveDocument("/guide/sports.xml",
                         tarvio::test_panel::makeCatalogueXmltv(panel.catalogue()));
  }
  std::string operatorDir;
  if (argc > first + 1 && std::string_view(argv[first]) == "--answers") {
    panel.setSavedAnswers(std::make_shared<tarvio::test_panel::SavedAnswers>(argv[first + 1]));
    first += 2;
  } else if (argc > first + 1 && std::string_view(argv[first]) == "--operator") {
    operatorDir = argv[first + 1];
    first += 2;
  }
  std::unique_ptr<tarvio::test_panel::MediaLibrary> media;
  if (argc > first + 1 && std::string_view(argv[first]) == "--media") {
    std::filesystem::create_directories(argv[first + 1]);
    media = std::make_unique<tarvio::test_panel::MediaLibrary>(argv[first + 1]);
    media->ensure({tarvio::test_panel::MediaAsset::vod, tarvio::test_panel::MediaAsset::radioMp3,
                   tarvio::test_panel::MediaAsset::radioAac,
                   tarvio::test_panel::MediaAsset::radioHls});
    first += 2;
  }
  if (argc - first < 2) panel.addAccount({.username = "demo", .password = "demo"});
  for (int i = first; i + 1 < argc; i += 2)
    panel.addAccount({.username = argv[i], .password = argv[i + 1]});
  panel.start();
  panel.addRedirectChain("/demo/redirect", 3);  // a chain of three redirects to try resolvers on
  std::printf("%s\n", panel.baseUrl().c_str());
  std::unique_ptr<tarvio::test_panel::MediaServer> mediaServer;
  if (media) {
    mediaServer = std::make_unique<tarvio::test_panel::MediaServer>(*media);
    std::printf("%s\n", mediaServer->url("").c_str());
  }
  if (sports) std::printf("sports guide %s/guide/sports.xml\n", panel.baseUrl().c_str());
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

  // Internet-radio streams with ICY metadata and their faults (the tone when --media is given).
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
