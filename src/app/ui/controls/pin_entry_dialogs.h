#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include <QString>

namespace tarvio::ui {

// The PIN dialog of the program: the root installs the presenter that shows PinEntryDialog on its
// window; without one every request answers none. Process-wide, UI thread only.
class PinEntryDialogs {
 public:
  struct Request {
    QString title;
    QString prompt;
    bool confirmPin = false;  // the PIN is asked twice and must match
  };
  // Four ASCII digits, or none when the dialog was closed or could not be shown.
  using Presenter = std::function<QCoro::Task<std::optional<QString>>(Request)>;

  static void setPresenter(Presenter presenter);
  static QCoro::Task<std::optional<QString>> show(Request request);
};

// Shows the modal PIN dialog and waits for it: the PIN, or none after Back or a close.
QCoro::Task<std::optional<QString>> showPinEntryDialog(QString title, QString prompt,
                                                       bool confirmPin = false);

}  // namespace tarvio::ui
