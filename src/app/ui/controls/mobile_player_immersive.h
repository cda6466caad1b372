#pragma once

namespace tarvio::ui {

// The phone player's full-screen system bars. A desktop window has no system bars, so entering
// and leaving only record what the player asked for last.
class MobilePlayerImmersive {
 public:
  static void enter() { s_entered = true; }
  static void leave() { s_entered = false; }
  static bool entered() { return s_entered; }

 private:
  inline static bool s_entered = false;
};

}  // namespace tarvio::ui
