#pragma once

namespace tarvio::ui {

// The phone player's full-screen system bars. A desktop window has no system bars, so entering
// and leaving do nothing here.
class MobilePlayerImmersive {
 public:
  static void enter() {}
  static void leave() {}
};

}  // namespace tarvio::ui
