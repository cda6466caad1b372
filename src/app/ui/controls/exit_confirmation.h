#pragma once

#include <optional>

#include <QCoro/QCoroFwd>

namespace tarvio::ui {

// The one question before the application closes. The preferences, the dialog and the exit
// arrive through small interfaces the frame installs, so this layer stays below it.
class ExitConfirmation {
 public:
  // Below this logical window width the user may switch the question off.
  static constexpr double kWideWidth = 720;

  struct Settings {
    bool confirmExitEnabled = true;
    bool skipExitConfirm = false;
  };
  class Preferences {
   public:
    virtual ~Preferences() = default;
    virtual Settings current() const = 0;
    virtual QCoro::Task<void> setSkipExitConfirm(bool skip) = 0;
  };
  struct Answer {
    bool yes = false;
    bool dontAskAgain = false;
  };
  class Dialog {
   public:
    virtual ~Dialog() = default;
    // None when the dialog went without an answer.
    virtual QCoro::Task<std::optional<Answer>> ask() = 0;
  };
  class Exit {
   public:
    virtual ~Exit() = default;
    virtual QCoro::Task<void> exitApplication() = 0;
  };

  ExitConfirmation(Preferences& preferences, Dialog& dialog, Exit& exit);

  // True when the application may close; a ticked box is stored (awaited) before answering yes.
  QCoro::Task<bool> confirm(double logicalWidth);
  // Asks, and on yes closes the application through the exit service.
  QCoro::Task<void> requestExit(double logicalWidth);

  // Whether a question is shown at all for these settings and width.
  static bool asks(const Settings& settings, double logicalWidth);

 private:
  Preferences& m_preferences;
  Dialog& m_dialog;
  Exit& m_exit;
};

}  // namespace tarvio::ui
