/*
 * Turns one key stroke on the titles into an outcome: whether it is handled, an action and an
 * index. Grid and list share one handler, which sorts out releases, Back, OK, Up from the first
 * row and then the arrows, in that order. Only the step counter keeps state between strokes. Focus
 * and opening are left to the caller.
 */
#include "vod/vod_browse_keys.h"

#include "ui/focus/tv_grid_focus.h"
#include "ui/focus/tv_vod_list_nav_result.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::vod {

using ui::TvKey;

VodBrowseKeys::Outcome VodBrowseKeys::grid(const ui::KeyStroke& stroke, int focused, int columns,
                                           int count, Options options) {
  return handle(Kind::grid, stroke, focused, columns, count, options);
}

VodBrowseKeys::Outcome VodBrowseKeys::list(const ui::KeyStroke& stroke, int focused, int count,
                                           Options options) {
  return handle(Kind::list, stroke, focused, 1, count, options);
}

VodBrowseKeys::Outcome VodBrowseKeys::handle(Kind kind, const ui::KeyStroke& stroke, int focused,
                                             int columns, int count, Options options) {
  if (stroke.phase == ui::KeyPhase::release) {
    m_steps.released(stroke.key);
    return {};
  }
  const bool down = stroke.phase == ui::KeyPhase::press;
  const auto key = ui::tvKeyOf(stroke.key, stroke.modifiers);
  if (down && key && ui::FireTvKeys::isBack(*key)) {
    // Handled stays false here because the caller returns the Back dispatcher's own answer
    // instead.
    return options.backStep ? Outcome{false, Action::back, focused} : Outcome{};
  }
  if (down) m_steps.pressed(stroke.key, stroke.atMs);
  // Only Enter, Select and Space open here: numpad Enter and the game pad's A are not the
  // grid's.
  const bool ok = key && (*key == TvKey::enter || *key == TvKey::select || *key == TvKey::space);
  if (down && ok) {
    // With no title at the index the press is still consumed. Repeats of OK match nothing below
    // and return unhandled, so holding the key opens once.
    const bool inRange = focused >= 0 && focused < count;
    return {true, inRange ? Action::open : Action::none, focused};
  }
  if (!key) return {};
  // With 5 columns, indices 0 to 4 are the first row.
  const bool firstRow = kind == Kind::grid ? focused < columns : focused == 0;
  if (*key == TvKey::arrowUp && firstRow) return {true, Action::toToggle, focused};
  const bool arrow = *key == TvKey::arrowUp || *key == TvKey::arrowDown ||
                     *key == TvKey::arrowLeft || (kind == Kind::grid && *key == TvKey::arrowRight);
  if (!arrow) return {};
  const int steps = m_steps.step(stroke.key, stroke.phase == ui::KeyPhase::repeat,
                                 options.fastScroll, stroke.atMs);
  // Walks cell by cell so each step meets the edge rules. If the third of four steps cannot move,
  // the two cells gained stand; reaching the rail drops them.
  int index = focused;
  for (int i = 0; i < steps; ++i) {
    if (kind == Kind::grid) {
      const int next = ui::TvGridFocus::gridArrow(columns, index, count, *key);
      if (next == ui::TvGridFocus::kToRail) return {true, Action::toCategories, focused};
      if (next == ui::TvGridFocus::kNoMove) break;
      index = next;
    } else {
      const auto next = ui::tvVodListNavigate(index, count, *key);
      if (next.kind == ui::TvVodListNavResult::Kind::toCategories) {
        return {true, Action::toCategories, focused};
      }
      if (next.kind == ui::TvVodListNavResult::Kind::stay) break;
      index = next.index;
    }
  }
  return {true, Action::move, index};
}

}  // namespace tarvio::vod
