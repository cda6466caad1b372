/*
 * Feeds hand-made Qt key events to the key helpers and compares their answers with tables. The
 * tests go from the mapping between named TV keys and Qt codes, to the classes a key belongs to,
 * to the helpers that also look at press, release and auto-repeat, and last to the channel step
 * for each zap mapping. One key may belong to several classes or to none, so a table row states
 * all the answers for its key, including the negative ones.
 */
#include "ui/keys/fire_tv_keys.h"

#include <gtest/gtest.h>

#include "ui/keys/channel_zap_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::ui {
namespace {

// The event is returned as a temporary and lands in the case tables without a copy, which C++17
// guarantees.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
  return QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), repeat);
}

QKeyEvent release(int key, bool repeat = false) {
  return QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
}

// Takes the modifiers from the key as well, so that numpadEnter arrives with the keypad modifier
// as it would from a keyboard.
QKeyEvent eventOf(TvKey key) { return press(qtKeyOf(key), qtModifiersOf(key)); }

TEST(TvKey, EveryNameHasItsQtKey) {
  struct Case {
    TvKey key;
    int qtKey;
    const char* name;
  };
  // The mapping is not one to one: goBack and browserBack share Qt::Key_Back. Qt calls the main
  // key Return and the keypad one Enter, hence the crossed look of the two enter rows.
  const Case cases[] = {
      {TvKey::goBack, Qt::Key_Back, "GoBack"},
      {TvKey::browserBack, Qt::Key_Back, "BrowserBack"},
      {TvKey::numpadEnter, Qt::Key_Enter, "NumpadEnter"},
      {TvKey::enter, Qt::Key_Return, "Enter"},
      {TvKey::mediaFastForward, Qt::Key_AudioForward, "MediaFastForward"},
      {TvKey::mediaRewind, Qt::Key_AudioRewind, "MediaRewind"},
      {TvKey::browserSearch, Qt::Key_Search, "BrowserSearch"},
      {TvKey::mediaPlayPause, Qt::Key_MediaTogglePlayPause, "MediaPlayPause"},
      {TvKey::channelUp, Qt::Key_ChannelUp, "ChannelUp"},
      {TvKey::contextMenu, Qt::Key_Menu, "ContextMenu"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qtKeyOf(c.key), c.qtKey) << c.name;
    EXPECT_EQ(tvKeyName(c.key).toStdString(), c.name);
  }
  EXPECT_EQ(qtModifiersOf(TvKey::numpadEnter), Qt::KeypadModifier);
  // Key_Back could stand for two names and goBack wins, so browserBack does not survive a round
  // trip through Qt.
  EXPECT_EQ(tvKeyOf(Qt::Key_Back, Qt::NoModifier), TvKey::goBack);
  EXPECT_EQ(tvKeyOf(Qt::Key_Enter, Qt::KeypadModifier), TvKey::numpadEnter);
  // The keypad modifier is not required: Key_Enter alone is already the numpad key.
  EXPECT_EQ(tvKeyOf(Qt::Key_Enter, Qt::NoModifier), TvKey::numpadEnter);
  EXPECT_EQ(tvKeyOf(Qt::Key_A, Qt::NoModifier), std::nullopt);
}

TEST(FireTvKeys, KeyClasses) {
  // navigationBack, back, okSelect, menu, mediaPlayPause, playPause, fastForward, rewind
  struct Case {
    TvKey key;
    std::array<bool, 8> classes;
  };
  // Backspace and exit are back keys but not navigation back. The OK keys count as play/pause
  // without being media keys, and the left and right arrows double as rewind and fast forward.
  // Space belongs to no class here.
  const Case cases[] = {
      {TvKey::goBack, {1, 1, 0, 0, 0, 0, 0, 0}},
      {TvKey::escape, {1, 1, 0, 0, 0, 0, 0, 0}},
      {TvKey::browserBack, {1, 1, 0, 0, 0, 0, 0, 0}},
      {TvKey::backspace, {0, 1, 0, 0, 0, 0, 0, 0}},
      {TvKey::exit, {0, 1, 0, 0, 0, 0, 0, 0}},
      {TvKey::select, {0, 0, 1, 0, 0, 1, 0, 0}},
      {TvKey::enter, {0, 0, 1, 0, 0, 1, 0, 0}},
      {TvKey::numpadEnter, {0, 0, 1, 0, 0, 1, 0, 0}},
      {TvKey::space, {0, 0, 0, 0, 0, 0, 0, 0}},
      {TvKey::contextMenu, {0, 0, 0, 1, 0, 0, 0, 0}},
      {TvKey::mediaPlay, {0, 0, 0, 0, 1, 1, 0, 0}},
      {TvKey::mediaPause, {0, 0, 0, 0, 1, 1, 0, 0}},
      {TvKey::mediaPlayPause, {0, 0, 0, 0, 1, 1, 0, 0}},
      {TvKey::mediaFastForward, {0, 0, 0, 0, 0, 0, 1, 0}},
      {TvKey::arrowRight, {0, 0, 0, 0, 0, 0, 1, 0}},
      {TvKey::mediaRewind, {0, 0, 0, 0, 0, 0, 0, 1}},
      {TvKey::arrowLeft, {0, 0, 0, 0, 0, 0, 0, 1}},
      {TvKey::arrowUp, {0, 0, 0, 0, 0, 0, 0, 0}},
      {TvKey::channelDown, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvKeyName(c.key).toStdString());
    const QKeyEvent e = eventOf(c.key);
    // Must stay in the column order given above the struct, as the answers are matched by position
    // alone. Comparing whole arrays also catches a key that joins a class too many.
    const std::array<bool, 8> actual = {FireTvKeys::isNavigationBack(e), FireTvKeys::isBack(e),
                                        FireTvKeys::isOkSelect(e),       FireTvKeys::isMenu(e),
                                        FireTvKeys::isMediaPlayPause(e), FireTvKeys::isPlayPause(e),
                                        FireTvKeys::isFastForward(e),    FireTvKeys::isRewind(e)};
    EXPECT_EQ(actual, c.classes);
  }
  // A key without a TV name has to give a plain false.
  EXPECT_FALSE(FireTvKeys::isBack(press(Qt::Key_A)));
}

TEST(FireTvKeys, ActivationEditingAndDigitsOverKeyEvents) {
  struct Case {
    const char* what;
    QKeyEvent event;
    bool activates;
    bool editingBack;
    bool vertical;
    // Empty means that the key is no digit, which keeps it apart from the digit 0 of the "keypad
    // 0" row.
    std::optional<int> digit;
  };
  // Space activates although it is no OK key, and only on its first press: the release and the
  // repeat do not. Backspace is a back key in the table above but not while editing, where Escape,
  // Back and Exit still are. Digits are recognised with or without the keypad modifier, so "keypad
  // 7" gives 7.
  const Case cases[] = {
      {"Space down", press(Qt::Key_Space), true, false, false, std::nullopt},
      {"Space up", release(Qt::Key_Space), false, false, false, std::nullopt},
      {"Space repeat", press(Qt::Key_Space, Qt::NoModifier, true), false, false, false,
       std::nullopt},
      {"Enter", press(Qt::Key_Return), true, false, false, std::nullopt},
      {"numpad Enter", press(Qt::Key_Enter, Qt::KeypadModifier), true, false, false, std::nullopt},
      {"Select", press(Qt::Key_Select), true, false, false, std::nullopt},
      {"Backspace", press(Qt::Key_Backspace), false, false, false, std::nullopt},
      {"Escape", press(Qt::Key_Escape), false, true, false, std::nullopt},
      {"Back", press(Qt::Key_Back), false, true, false, std::nullopt},
      {"Exit", press(Qt::Key_Exit), false, true, false, std::nullopt},
      {"ArrowDown", press(Qt::Key_Down), false, false, true, std::nullopt},
      {"ArrowLeft", press(Qt::Key_Left), false, false, false, std::nullopt},
      {"5", press(Qt::Key_5), false, false, false, 5},
      {"keypad 7", press(Qt::Key_7, Qt::KeypadModifier), false, false, false, 7},
      {"keypad 0", press(Qt::Key_0, Qt::KeypadModifier), false, false, false, 0},
      {"A", press(Qt::Key_A), false, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isActivationKeyDown(c.event), c.activates);
    EXPECT_EQ(isEditingBack(c.event), c.editingBack);
    EXPECT_EQ(isVerticalArrow(c.event), c.vertical);
    EXPECT_EQ(digitOf(c.event), c.digit);
  }
}

TEST(FireTvKeys, HoldsEndOnlyAtARealRelease) {
  // Only the first press counts as down; a held key's repeats and its release do not.
  EXPECT_TRUE(isKeyDown(press(Qt::Key_Down)));
  EXPECT_FALSE(isKeyDown(press(Qt::Key_Down, Qt::NoModifier, true)));
  EXPECT_FALSE(isKeyDown(release(Qt::Key_Down)));
  // X11 auto-repeat sends release/press pairs marked as repeats.
  EXPECT_FALSE(endsHold(release(Qt::Key_Down, true)));
  // The same release without the repeat mark is the real one. If marked releases ended a hold, a
  // held key would seem to be let go at each repeat.
  EXPECT_TRUE(endsHold(release(Qt::Key_Down)));
  EXPECT_FALSE(endsHold(press(Qt::Key_Down)));
}

TEST(ChannelZapKeys, DeltaByMapping) {
  using data::ChannelZapMapping;
  struct Case {
    int key;
    ChannelZapMapping mapping;
    int delta;
  };
  // A step of 0 means that the key does not zap, whatever the mapping. Inverting flips the sign
  // for arrows and channel keys alike: Up is -1 in standard and 1 in inverted.
  const Case cases[] = {
      {Qt::Key_Up, ChannelZapMapping::standard, -1},
      {Qt::Key_Down, ChannelZapMapping::standard, 1},
      {Qt::Key_ChannelUp, ChannelZapMapping::standard, -1},
      {Qt::Key_ChannelDown, ChannelZapMapping::standard, 1},
      {Qt::Key_Up, ChannelZapMapping::inverted, 1},
      {Qt::Key_ChannelUp, ChannelZapMapping::inverted, 1},
      {Qt::Key_ChannelDown, ChannelZapMapping::inverted, -1},
      {Qt::Key_Left, ChannelZapMapping::standard, 0},
      {Qt::Key_Left, ChannelZapMapping::inverted, 0},
      {Qt::Key_Return, ChannelZapMapping::inverted, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChannelZapKeys::zapDelta(press(c.key), c.mapping), c.delta) << c.key;
  }
  // Stored names are matched by exact case. "Standard" is therefore unknown and falls back to
  // inverted, just as a value that was never stored does.
  EXPECT_EQ(data::fromStored<ChannelZapMapping>("Standard"), ChannelZapMapping::inverted);
  EXPECT_EQ(data::fromStored<ChannelZapMapping>("standard"), ChannelZapMapping::standard);
  EXPECT_EQ(data::fromStored<ChannelZapMapping>(std::nullopt), ChannelZapMapping::inverted);
}

}  // namespace
}  // namespace tarvio::ui
