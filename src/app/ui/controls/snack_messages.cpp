/*
 * Passes short messages to one installed presenter function.
 */
#include "ui/controls/snack_messages.h"

#include <utility>

namespace tarvio::ui {

namespace {

// A function-local static, built on first use, so setPresenter() does not depend on static
// initialisation order.
SnackMessages::Presenter& presenter() {
  static SnackMessages::Presenter installed;
  return installed;
}

}  // namespace

void SnackMessages::setPresenter(Presenter presenter) {
  ::tarvio::ui::presenter() = std::move(presenter);
}

void SnackMessages::show(const QString& text, std::chrono::milliseconds shown) {
  if (presenter()) presenter()(text, shown);
}

}  // namespace tarvio::ui
