#pragma once

#include <QPointer>

#include "ui/controls/snack_bar.h"
#include "ui/controls/tv_sheet_host.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// Where the players' options panel and its sheets show: the screen's sheet host and message
// bar, the program's container and the window's size in logical pixels.
struct PlayerMenuContext {
  support::state::ProviderContainer* container = nullptr;
  QPointer<ui::TvSheetHost> sheets;
  QPointer<ui::SnackBar> snack;
  double width = 1280;
  double height = 720;
};

}  // namespace tarvio::live
