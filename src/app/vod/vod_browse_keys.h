#pragma once

#include "live/held_key_steps.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::vod {

// The keys of the movie and series grid and list: OK opens the focused title, Up from the first
// row goes to the layout switch, the arrows move the focused index (several cells per event
// while a key is held and fast scroll is on), and the left edge hands focus to the rail. What
// the screen then does is its own; this only decides.
class VodBrowseKeys {
 public:
  enum class Action {
    none,          // nothing to do (the stroke may still be handled)
    open,          // open `index`
    toToggle,      // focus the grid/list switch
    toCategories,  // focus the selected category's rail row
    move,          // `index` is the focused index now (maybe the same); reveal it
    back,          // ask the shell's registered Back handler; handled as it answers
  };
  struct Outcome {
    bool handled = false;
    Action action = Action::none;
    int index = 0;
    bool operator==(const Outcome&) const = default;
  };
  struct Options {
    bool fastScroll = false;
    // The series screen's grid and list try the shell's Back handler; the movies' pass Back on.
    bool backStep = false;
  };

  // `count` is the length of the shown list.
  Outcome grid(const ui::KeyStroke& stroke, int focused, int columns, int count, Options options);
  Outcome list(const ui::KeyStroke& stroke, int focused, int count, Options options);

 private:
  enum class Kind { grid, list };
  Outcome handle(Kind kind, const ui::KeyStroke& stroke, int focused, int columns, int count,
                 Options options);
  live::HeldKeySteps m_steps;
};

}  // namespace tarvio::vod
