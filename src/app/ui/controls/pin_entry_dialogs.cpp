/*
 * Passes PIN requests to the one installed presenter and hands back its answer. showPinEntryDialog
 * packs its arguments into a request for show, which answers none when no presenter is set.
 */
#include "ui/controls/pin_entry_dialogs.h"

#include <utility>

namespace tarvio::ui {

namespace {

PinEntryDialogs::Presenter& presenter() {
  // Made on first use, so it exists however early setPresenter is called; it starts empty.
  static PinEntryDialogs::Presenter installed;
  return installed;
}

}  // namespace

void PinEntryDialogs::setPresenter(Presenter presenter) {
  ::tarvio::ui::presenter() = std::move(presenter);
}

QCoro::Task<std::optional<QString>> PinEntryDialogs::show(Request request) {
  // A copy: the presenter may be replaced while its dialog is open.
  Presenter shown = presenter();
  if (!shown) co_return std::nullopt;
  auto asking = shown(std::move(request));
  std::optional<QString> pin = co_await std::move(asking);
  co_return pin;
}

QCoro::Task<std::optional<QString>> showPinEntryDialog(QString title, QString prompt,
                                                       bool confirmPin) {
  PinEntryDialogs::Request request{std::move(title), std::move(prompt), confirmPin};
  auto asking = PinEntryDialogs::show(std::move(request));
  std::optional<QString> pin = co_await std::move(asking);
  co_return pin;
}

}  // namespace tarvio::ui
