import QtQuick 2.15
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The question before a rollback: finished(true) for yes, finished(false) for no, Back or any
// other way the dialog goes. The texts are read once, when it opens.
SettingsConfirmDialog {
  objectName: "updateRollbackConfirm"
  name: "rollback"
  property string version

  onAboutToShow: {
    titleText = AppStrings.rollbackApplication
    questionText = AppStrings.rollbackConfirm + "\n\n" + version
    noText = AppStrings.no
    yesText = AppStrings.yes
  }
}
