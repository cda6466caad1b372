// test_panel_server: runs the loopback test panel until interrupted, for trials by hand.
// Usage: test_panel_server [--answers DIR] [--media DIR] [USER PASS]...  (default account: demo /
// demo). With --answers the player API serves DIR/get_<action>.json where one is saved. With
// --media the media server runs too (its media made in DIR) and its base address is printed on a
// second line: its /movie/USER/PASS/<id>.<ext> and /series/... addresses play the VOD file.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "radio_directory_panel.h"
#include "test_panel.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

int main(int argc, char** argv) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads start

  tarvio::test_panel::TestPanel panel;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--answers") {
    panel.setSavedAnswers(std::make_shared<tarvio::test_panel::SavedAnswers>(argv[2]));
    first = 3;
  }
  std::unique_ptr<tarvio::test_panel::MediaLibrary> media;
  if (argc > first + 1 && std::string_view(argv[first]) == "--media") {
    std::filesystem::create_directories(argv[first + 1]);
    media = std::make_unique<tarvio::test_panel::MediaLibrary>(argv[first + 1]);
    media->ensure({tarvio::test_panel::MediaAsset::vod});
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
  // The radio directory: plain http mirrors on 127.0.0.2 to 127.0.0.7, one port for all.
  tarvio::test_panel::RadioDirectoryPanel radio(false);
  radio.start();
  std::string bases;
  for (int i = 0; i < tarvio::test_panel::RadioDirectoryPanel::kMirrors; ++i)
    bases += (i ? "," : "") + radio.base(i);
  std::printf(
      "radio directory on port %d: {\"radio_directory_bases\": [\"%s\"]}\n"
      "  inspect radio-stations --port %d %s top\n",
      radio.port(), radio.base(0).c_str(), radio.port(), bases.c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  radio.stop();
  mediaServer.reset();
  panel.stop();
  return 0;
}
