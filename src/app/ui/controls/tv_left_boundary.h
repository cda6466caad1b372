#pragma once

#include <QtQml/qqmlregistration.h>

#include "ui/controls/tv_focusable.h"

namespace tarvio::ui {

// A TvFocusable at a screen's left edge: an ArrowLeft key-down asks the shell to focus the rail
// (nothing without a shell scope) and is used up either way; other keys are the wrapper's.
class TvLeftBoundary : public tarvio::ui::TvFocusable {
  Q_OBJECT
  QML_ELEMENT

 public:
  using TvFocusable::TvFocusable;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvio::ui
