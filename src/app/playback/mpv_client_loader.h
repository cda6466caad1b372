#pragma once

#include <functional>

namespace tarvio::playback {

// libmpv is opened on first use, not when the program starts: the program links no libmpv, and
// this library defines the libmpv functions the program calls (mpv_create, the render context's
// calls, …), hidden to every other library, each forwarding to the same function of libmpv,
// which the first call opens. Nothing is needed for a start that plays nothing (the splash, the
// sign-in page): the libraries libmpv pulls in load with the first player or boot sound.
class MpvClientLoader {
 public:
  // Opens libmpv when it is not open yet; false (logged once) when it cannot be opened or lacks
  // a function the program calls. Then mpv_create gives no player and
  // mpv_client_api_version 0. Any thread.
  static bool ensureLoaded();
  // `check` gets libmpv's client API version once libmpv is open (on the thread that opened it).
  // Set before the first player; a later call replaces the check.
  static void whenOpened(std::function<void(unsigned long)> check);
};

}  // namespace tarvio::playback
