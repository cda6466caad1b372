#pragma once

#include <functional>

namespace tarvio::ui {

// Asks the platform's text input to show its on-screen keyboard (on a desktop with a physical
// keyboard the request may do nothing). Tests put their own request in its place.
class TvOnScreenKeyboard {
 public:
  static void show();
  // An empty function restores the platform's request.
  static void setRequestForTesting(std::function<void()> request);
};

}  // namespace tarvio::ui
