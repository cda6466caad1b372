/*
 * Sorts remote and keyboard keys into the classes that controls act on. The TvKey overloads hold
 * the rules and partly build on each other, while the event overloads translate the event with
 * tvKeyOf and apply the same rule. Only isActivationKeyDown looks at the kind of event; the other
 * tests answer alike for press, repeat and release.
 */
#include "ui/keys/fire_tv_keys.h"

namespace tarvio::ui {
namespace {

// The parameter type picks the TvKey overload when a caller passes an overloaded name such as
// &isBack. A key without a TvKey belongs to no class.
bool test(const QKeyEvent& event, bool (*keyClass)(TvKey)) {
  const std::optional<TvKey> key = tvKeyOf(event);
  return key && keyClass(*key);
}

}  // namespace

bool FireTvKeys::isNavigationBack(TvKey key) {
  return key == TvKey::goBack || key == TvKey::escape || key == TvKey::browserBack;
}

bool FireTvKeys::isBack(TvKey key) {
  // Backspace is added here and not in isNavigationBack, because isEditingBack builds on that one
  // and must leave Backspace to the text.
  return isNavigationBack(key) || key == TvKey::backspace || key == TvKey::exit;
}

bool FireTvKeys::isOkSelect(TvKey key) {
  return key == TvKey::select || key == TvKey::enter || key == TvKey::numpadEnter;
}

bool FireTvKeys::isMenu(TvKey key) { return key == TvKey::contextMenu; }

bool FireTvKeys::isMediaPlayPause(TvKey key) {
  return key == TvKey::mediaPlay || key == TvKey::mediaPause || key == TvKey::mediaPlayPause;
}

bool FireTvKeys::isPlayPause(TvKey key) { return isMediaPlayPause(key) || isOkSelect(key); }

bool FireTvKeys::isFastForward(TvKey key) {
  return key == TvKey::mediaFastForward || key == TvKey::arrowRight;
}

bool FireTvKeys::isRewind(TvKey key) {
  return key == TvKey::mediaRewind || key == TvKey::arrowLeft;
}

bool FireTvKeys::isNavigationBack(const QKeyEvent& e) { return test(e, &isNavigationBack); }
bool FireTvKeys::isBack(const QKeyEvent& e) { return test(e, &isBack); }
bool FireTvKeys::isOkSelect(const QKeyEvent& e) { return test(e, &isOkSelect); }
bool FireTvKeys::isMenu(const QKeyEvent& e) { return test(e, &isMenu); }
bool FireTvKeys::isMediaPlayPause(const QKeyEvent& e) { return test(e, &isMediaPlayPause); }
bool FireTvKeys::isPlayPause(const QKeyEvent& e) { return test(e, &isPlayPause); }
bool FireTvKeys::isFastForward(const QKeyEvent& e) { return test(e, &isFastForward); }
bool FireTvKeys::isRewind(const QKeyEvent& e) { return test(e, &isRewind); }

bool isVerticalArrow(const QKeyEvent& event) {
  const std::optional<TvKey> key = tvKeyOf(event);
  return key == TvKey::arrowUp || key == TvKey::arrowDown;
}

bool isActivationKeyDown(const QKeyEvent& event) {
  // Auto-repeats are turned away here, so holding the key down activates once.
  if (!isKeyDown(event)) return false;
  const std::optional<TvKey> key = tvKeyOf(event);
  return key && (FireTvKeys::isOkSelect(*key) || key == TvKey::space);
}

bool isEditingBack(const QKeyEvent& event) {
  const std::optional<TvKey> key = tvKeyOf(event);
  return key && (FireTvKeys::isNavigationBack(*key) || key == TvKey::exit);
}

}  // namespace tarvio::ui
