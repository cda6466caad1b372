// test_panel_server: runs the loopback test panel until interrupted, for trials by hand.
// Usage: test_panel_server [--answers DIR] [USER PASS]...  (default account: demo / demo)
// With --answers the player API serves DIR/get_<action>.json where one is saved.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>

#include "test_panel.h"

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
  if (argc - first < 2) panel.addAccount({.username = "demo", .password = "demo"});
  for (int i = first; i + 1 < argc; i += 2)
    panel.addAccount({.username = argv[i], .password = argv[i + 1]});
  panel.start();
  panel.addRedirectChain("/demo/redirect", 3);  // a chain of three redirects to try resolvers on
  std::printf("%s\n", panel.baseUrl().c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  panel.stop();
  return 0;
}
