import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The update dialog over an offered update: its version and change log, the running download's
// progress, the errors, and the two buttons. An outside tap leaves it open; Back closes it.
Popup {
  id: dialog
  objectName: "tvOtaUpdateDialog"
  property TvOtaUpdateDialogViewModel model

  parent: Overlay.overlay
  width: parent ? Math.min(640, parent.width - 48) : 640
  x: parent ? (parent.width - width) / 2 : 0
  y: parent ? (parent.height - height) / 2 : 0
  modal: true
  focus: true
  closePolicy: Popup.NoAutoClose
  padding: 28
  background: Rectangle { color: TvTheme.dialogBackground; radius: 16 }

  onOpened: downloadButton.forceActiveFocus()
  onClosed: if (model) model.dialogClosed()

  Connections {
    target: dialog.model
    function onCloseRequested() { dialog.close() }
  }

  contentItem: TvTraversalRoot {
    focus: true
    implicitHeight: column.implicitHeight
    Keys.onPressed: (event) => {
      if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
        event.accepted = true
        dialog.close()
      }
    }
    Column {
      id: column
      width: parent.width
      spacing: 10
      Text {
        objectName: "updateDialogTitle"
        text: "Actualizare disponibilă"
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 24; font.bold: true
      }
      Text {
        objectName: "updateDialogVersion"
        text: dialog.model ? dialog.model.versionLine : ""
        textFormat: Text.PlainText
        color: TvTheme.palette.primaryRed
        font.pixelSize: 16; font.weight: Font.DemiBold
      }
      Text {
        objectName: "updateDialogInstalled"
        text: dialog.model ? dialog.model.installedLine : ""
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 14
      }
      Flickable {
        objectName: "updateDialogChangelog"
        width: parent.width
        height: Math.min(changelogText.implicitHeight, 220)
        contentHeight: changelogText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Text {
          id: changelogText
          width: parent.width
          text: dialog.model ? dialog.model.changelog : ""
          textFormat: Text.PlainText
          wrapMode: Text.Wrap
          lineHeight: 1.45
          color: TvTheme.palette.textPrimary
          font.pixelSize: 15
        }
      }
      Column {
        objectName: "updateDialogProgress"
        visible: dialog.model !== null && dialog.model.progressShown
        width: parent.width
        spacing: 6
        Rectangle {
          width: parent.width; height: 6; radius: 3
          color: TvTheme.palette.surfaceCard
          Rectangle {
            objectName: "updateDialogProgressFill"
            width: parent.width * (dialog.model ? dialog.model.progressValue : 0)
            height: parent.height; radius: 3
            color: TvTheme.palette.primaryRed
          }
        }
        Text {
          objectName: "updateDialogProgressText"
          text: dialog.model ? dialog.model.progressText : ""
          textFormat: Text.PlainText
          color: TvTheme.palette.textSecondary
          font.pixelSize: 13
        }
      }
      Text {
        objectName: "updateDialogStateError"
        visible: text.length > 0
        width: parent.width
        text: dialog.model ? dialog.model.stateError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: FixedColors.errorText
        font.pixelSize: 14
      }
      Text {
        objectName: "updateDialogResultError"
        visible: text.length > 0
        width: parent.width
        text: dialog.model ? dialog.model.resultError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: FixedColors.errorText
        font.pixelSize: 14
      }
      Item { width: 1; height: 6 }
      Row {
        spacing: 16
        TvPrimaryButton {
          id: downloadButton
          objectName: "updateDialogDownload"
          label: dialog.model ? dialog.model.downloadLabel : ""
          loading: dialog.model !== null && dialog.model.downloading
          action: () => dialog.model.download()
        }
        TvPrimaryButton {
          objectName: "updateDialogLater"
          label: "Mai târziu"
          action: dialog.model !== null && !dialog.model.downloading ? () => dialog.model.later() : null
        }
      }
    }
  }
}
