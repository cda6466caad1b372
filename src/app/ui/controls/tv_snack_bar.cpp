/*
 * Passes snack bar texts to one process-wide presenter installed through setPresenter(); while
 * none is set, show() drops the text.
 */
#include "ui/controls/tv_snack_bar.h"

#include <utility>

namespace tarvio::ui {

namespace {

TvSnackBar::Presenter& presenter() {
  static TvSnackBar::Presenter installed;
  return installed;
}

}  // namespace

void TvSnackBar::setPresenter(Presenter presenter) {
  ::tarvio::ui::presenter() = std::move(presenter);
}

void TvSnackBar::show(const QString& text, std::chrono::milliseconds shown) {
  if (presenter()) presenter()(text, shown);
}

}  // namespace tarvio::ui
