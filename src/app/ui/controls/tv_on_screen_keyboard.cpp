/*
 * Sends each request to the replacement if one is set, else to Qt's input method.
 */
#include "ui/controls/tv_on_screen_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace tarvio::ui {
namespace {

// One slot for the whole process, made on first use; an empty function means no replacement.
std::function<void()>& replacement() {
  static std::function<void()> request;
  return request;
}

}  // namespace

void TvOnScreenKeyboard::show() {
  if (replacement()) {
    replacement()();
    return;
  }
  if (QInputMethod* input = QGuiApplication::inputMethod()) input->show();
}

void TvOnScreenKeyboard::setRequestForTesting(std::function<void()> request) {
  replacement() = std::move(request);
}

}  // namespace tarvio::ui
