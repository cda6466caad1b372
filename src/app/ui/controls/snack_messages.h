#pragma once

#include <chrono>
#include <functional>

#include <QString>

namespace tarvio::ui {

// A short message at the bottom of the window. The shell installs the presenter; without one a
// message is dropped. Process-wide, used on the UI thread only.
class SnackMessages {
 public:
  using Presenter = std::function<void(const QString& text, std::chrono::milliseconds shown)>;

  static void setPresenter(Presenter presenter);
  static void show(const QString& text, std::chrono::milliseconds shown);
};

}  // namespace tarvio::ui
