import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The app-information page: the account block once the summary loaded, the update panel, and
// the running version once the device record loaded. Back is the simple tab screens' rule.
FocusScope {
  id: screen
  property ServiceScope services
  property DiagnosticsViewModel model: DiagnosticsViewModel { services: screen.services }

  TvShellBackRegistration {
    back: function() { return false }
    leftEdge: function() { return false }
  }

  Rectangle {
    anchors.fill: parent
    color: TvTheme.palette.backgroundDark
  }
  Text {
    id: appBar
    objectName: "diagnosticsTitle"
    x: 24; y: 18
    text: "Informații aplicație"
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 22; font.bold: true
  }
  Flickable {
    anchors { top: appBar.bottom; topMargin: 12; left: parent.left; right: parent.right
              bottom: parent.bottom }
    contentHeight: blocks.height + 32
    clip: true
    Column {
      id: blocks
      x: 16
      width: Math.min(parent.width - 32, 720)
      spacing: 10
      Column {
        objectName: "accountBlock"
        visible: screen.model.hasAccount
        width: parent.width
        spacing: 8
        Text {
          text: "Cont"
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 18; font.bold: true
        }
        Repeater {
          model: screen.model.accountRows
          ValueRow {}
        }
        Rectangle { width: parent.width; height: 1; color: TvTheme.palette.divider }
      }
      OtaManifestDiagnosticsPanel {
        objectName: "updatePanel"
        width: parent.width
        rows: screen.model.updateRows
      }
      Rectangle { width: parent.width; height: 1; color: TvTheme.palette.divider }
      Item {
        objectName: "versionRow"
        visible: screen.model.hasDeviceRecord
        width: parent.width
        height: versionLabel.height
        Text {
          id: versionLabel
          text: "Versiune aplicație"
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 15
        }
        Text {
          objectName: "versionValue"
          anchors.right: parent.right
          text: screen.model.version
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 15; font.weight: Font.DemiBold
        }
      }
    }
  }

  component ValueRow: Item {
    id: valueRow
    required property string label
    required property string value
    objectName: "accountRow_" + label
    width: blocks.width
    height: rowLabel.height
    Text {
      id: rowLabel
      text: valueRow.label
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15
    }
    Text {
      anchors.right: parent.right
      text: valueRow.value
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.weight: Font.DemiBold
    }
  }
}
