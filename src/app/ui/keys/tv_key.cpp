/*
 * Translates between Qt key codes and TvKey, and classifies raw key events. One table serves both
 * directions: a Qt code is searched from the top, while a TvKey indexes its row directly.
 * isKeyDown, endsHold and digitOf read the event itself without the table.
 */
#include "ui/keys/tv_key.h"

namespace tarvio::ui {
namespace {

struct KeyRow {
  TvKey key;
  const char* name;
  int qtKey;
  // Read only by qtModifiersOf; the lookup from a Qt key ignores it.
  bool keypad;
};

// The one table between the standard key names and Qt.
constexpr KeyRow kRows[] = {
    {TvKey::goBack, "GoBack", Qt::Key_Back, false},
    {TvKey::escape, "Escape", Qt::Key_Escape, false},
    {TvKey::browserBack, "BrowserBack", Qt::Key_Back, false},
    {TvKey::backspace, "Backspace", Qt::Key_Backspace, false},
    {TvKey::exit, "Exit", Qt::Key_Exit, false},
    {TvKey::select, "Select", Qt::Key_Select, false},
    {TvKey::enter, "Enter", Qt::Key_Return, false},
    {TvKey::numpadEnter, "NumpadEnter", Qt::Key_Enter, true},
    {TvKey::space, "Space", Qt::Key_Space, false},
    {TvKey::contextMenu, "ContextMenu", Qt::Key_Menu, false},
    {TvKey::mediaPlay, "MediaPlay", Qt::Key_MediaPlay, false},
    {TvKey::mediaPause, "MediaPause", Qt::Key_MediaPause, false},
    {TvKey::mediaPlayPause, "MediaPlayPause", Qt::Key_MediaTogglePlayPause, false},
    {TvKey::mediaFastForward, "MediaFastForward", Qt::Key_AudioForward, false},
    {TvKey::mediaRewind, "MediaRewind", Qt::Key_AudioRewind, false},
    {TvKey::arrowUp, "ArrowUp", Qt::Key_Up, false},
    {TvKey::arrowDown, "ArrowDown", Qt::Key_Down, false},
    {TvKey::arrowLeft, "ArrowLeft", Qt::Key_Left, false},
    {TvKey::arrowRight, "ArrowRight", Qt::Key_Right, false},
    {TvKey::channelUp, "ChannelUp", Qt::Key_ChannelUp, false},
    {TvKey::channelDown, "ChannelDown", Qt::Key_ChannelDown, false},
    {TvKey::browserSearch, "BrowserSearch", Qt::Key_Search, false},
};

// Works only while the rows stand in the order of the TvKey enumerators with none missing:
// mediaPlay has the value 10 and so reads kRows[10]. A key inserted in just one of the two places
// would shift the lookups after it.
const KeyRow& rowOf(TvKey key) { return kRows[static_cast<int>(key)]; }

}  // namespace

// The modifiers play no part, so a key pressed with Shift or Ctrl gives the same TvKey.
std::optional<TvKey> tvKeyOf(int qtKey, Qt::KeyboardModifiers) {
  // The first row of a Qt key wins (GoBack before BrowserBack); Key_Enter is only ever the
  // keypad's, whether or not the platform sets the keypad flag.
  for (const KeyRow& row : kRows) {
    if (row.qtKey == qtKey) return row.key;
  }
  return std::nullopt;
}

std::optional<TvKey> tvKeyOf(const QKeyEvent& event) {
  return tvKeyOf(event.key(), event.modifiers());
}

// Not a full inverse of tvKeyOf: browserBack gives Key_Back, which reads back as goBack.
int qtKeyOf(TvKey key) { return rowOf(key).qtKey; }

Qt::KeyboardModifiers qtModifiersOf(TvKey key) {
  return rowOf(key).keypad ? Qt::KeypadModifier : Qt::NoModifier;
}

QString tvKeyName(TvKey key) { return QString::fromLatin1(rowOf(key).name); }

bool isKeyDown(const QKeyEvent& event) {
  return event.type() == QEvent::KeyPress && !event.isAutoRepeat();
}

bool endsHold(const QKeyEvent& event) {
  return event.type() == QEvent::KeyRelease && !event.isAutoRepeat();
}

std::optional<int> digitOf(const QKeyEvent& event) {
  const int key = event.key();
  // Qt numbers Key_0 to Key_9 in sequence, so Key_7 gives 7. Neither the keypad flag nor the event
  // kind is looked at.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  return std::nullopt;
}

}  // namespace tarvio::ui
