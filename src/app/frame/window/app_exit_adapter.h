#pragma once

#include "ui/controls/exit_confirmation.h"

namespace tarvio::frame {

class AppExit;

// The exit question's way out: the frame's one exit, with its saves and its user-data push.
class AppExitAdapter : public ui::ExitConfirmation::Exit {
 public:
  explicit AppExitAdapter(AppExit& exit);

  QCoro::Task<void> exitApplication() override;

 private:
  AppExit& m_exit;
};

}  // namespace tarvio::frame
