#pragma once

#include <QKeyEvent>

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// The key classes every remote-driven control uses. Each is a pure test of the key; which
// event kinds act is the caller's choice.
class FireTvKeys {
 public:
  // GoBack, Escape, BrowserBack.
  static bool isNavigationBack(TvKey key);
  // Navigation Back, Backspace, Exit.
  static bool isBack(TvKey key);
  // Select, Enter (the keypad's Enter too: both send the key Enter).
  static bool isOkSelect(TvKey key);
  static bool isMenu(TvKey key);
  static bool isMediaPlayPause(TvKey key);
  // The media keys and Select, Enter (the keypad's too).
  static bool isPlayPause(TvKey key);
  // MediaFastForward and ArrowRight; MediaRewind and ArrowLeft.
  static bool isFastForward(TvKey key);
  static bool isRewind(TvKey key);

  static bool isNavigationBack(const QKeyEvent& event);
  static bool isBack(const QKeyEvent& event);
  static bool isOkSelect(const QKeyEvent& event);
  static bool isMenu(const QKeyEvent& event);
  static bool isMediaPlayPause(const QKeyEvent& event);
  static bool isPlayPause(const QKeyEvent& event);
  static bool isFastForward(const QKeyEvent& event);
  static bool isRewind(const QKeyEvent& event);
};

// ArrowUp or ArrowDown.
bool isVerticalArrow(const QKeyEvent& event);
// A key-down of Enter, Select, Space or the keypad's Enter: what activates a focusable control.
bool isActivationKeyDown(const QKeyEvent& event);
// Back inside a text field: navigation Back and Exit; Backspace edits the text.
bool isEditingBack(const QKeyEvent& event);

}  // namespace tarvio::ui
