#pragma once

#include <optional>

#include <QKeyEvent>
#include <QString>

namespace tarvio::ui {

// The keys a remote or keyboard sends, by their standard names.
enum class TvKey {
  goBack,
  escape,
  browserBack,
  backspace,
  exit,
  select,
  enter,
  numpadEnter,
  space,
  contextMenu,
  mediaPlay,
  mediaPause,
  mediaPlayPause,
  mediaFastForward,
  mediaRewind,
  arrowUp,
  arrowDown,
  arrowLeft,
  arrowRight,
  channelUp,
  channelDown,
  browserSearch,
};

// The key of a Qt key event; none for a key without a standard name here. GoBack and BrowserBack
// are one Qt key (Key_Back) and read as GoBack; Enter with the keypad flag is NumpadEnter.
std::optional<TvKey> tvKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
std::optional<TvKey> tvKeyOf(const QKeyEvent& event);
// The Qt key (and the keypad flag) that stands for a key.
int qtKeyOf(TvKey key);
Qt::KeyboardModifiers qtModifiersOf(TvKey key);
// The standard name ("MediaPlayPause").
QString tvKeyName(TvKey key);

// A press that is not an auto-repeat: the only event that acts.
bool isKeyDown(const QKeyEvent& event);
// A release that is not an auto-repeat: the end of a hold (X11 repeats as release/press pairs).
bool endsHold(const QKeyEvent& event);
// 0 to 9 for the digit keys, keypad digits included.
std::optional<int> digitOf(const QKeyEvent& event);

}  // namespace tarvio::ui
