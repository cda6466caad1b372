import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The update block of the settings page: the header, the version, channel and rollback lines,
// the check row (it carries the page's focus node), the two switches, the channel rows and one
// "Revert to" row per rollback choice; without the wide layout also the install history.
Column {
  id: section
  // The program's services, for the view model made here.
  property ServiceScope services
  // The page's node for this section: it points at the check row.
  property TvFocusNode focusNode: null
  // Set by the page's wide layout.
  property bool wide: false
  property SettingsUpdateSectionViewModel model: SettingsUpdateSectionViewModel {
    services: section.services
    window: section.Window.window
    visible: section.visible
  }
  readonly property color accent: TvTheme.palette.primaryRed

  spacing: 4

  function _pointNode() { if (focusNode) focusNode.item = checkRow.focusItem }
  onFocusNodeChanged: _pointNode()
  Component.onCompleted: _pointNode()
  Component.onDestruction: if (focusNode && focusNode.item === checkRow.focusItem) focusNode.item = null

  Rectangle {
    objectName: "updateHeader"
    width: section.width
    height: 56
    radius: 12
    color: TvTheme.palette.surfaceCard
    Row {
      anchors.left: parent.left; anchors.leftMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      spacing: 12
      Text {
        text: "\u21e9"
        color: section.accent
        font.pixelSize: 22
      }
      Text {
        objectName: "updateHeaderTitle"
        text: AppStrings.appUpdate
        textFormat: Text.PlainText
        color: section.accent
        font.pixelSize: 18; font.bold: true
      }
    }
  }

  Column {
    objectName: "updateStateLines"
    visible: section.model.stateLoaded
    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    spacing: 4
    Text {
      objectName: "updateCurrentVersion"
      text: section.model.currentVersionLine
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 14
    }
    Text {
      objectName: "updateCurrentChannel"
      text: section.model.channelLine
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 14
    }
    Text {
      objectName: "updateBuildDate"
      visible: text.length > 0
      text: section.model.buildDateLine
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 14
    }
    Text {
      objectName: "updateRollbackLine"
      text: section.model.rollbackLine
      textFormat: Text.PlainText
      color: section.model.rollbackAvailable ? section.accent : TvTheme.palette.textSecondary
      font.pixelSize: 14
    }
  }

  TvNavTile {
    id: checkRow
    objectName: "updateCheckRow"
    width: section.width
    icon: "\u21bb"
    title: AppStrings.checkForUpdates
    subtitle: section.model.checkSubtitle
    enabled: !section.model.checking
    tapCallback: () => section.model.checkManual()
    onFocusItemChanged: section._pointNode()
  }
  TvSwitchTile {
    objectName: "updateAutoCheck"
    width: section.width
    title: AppStrings.autoCheckUpdates
    subtitle: "Verifică la pornirea aplicației"
    value: section.model.autoCheck
    changeCallback: (v) => section.model.setAutoCheck(v)
  }
  TvSwitchTile {
    objectName: "updateAutoDownload"
    width: section.width
    title: AppStrings.autoDownloadWifi
    subtitle: "Descarcă automat când e disponibil update"
    value: section.model.autoDownloadWifi
    changeCallback: (v) => section.model.setAutoDownloadWifi(v)
  }
  Text {
    objectName: "updateChannelHeading"
    topPadding: 12
    bottomPadding: 4
    text: AppStrings.updateChannel
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 15; font.bold: true
  }
  TvRadioTile {
    objectName: "updateChannel_stable"
    width: section.width
    title: AppStrings.channelStable
    subtitle: "latest.json · versiune validată"
    value: "stable"
    groupValue: section.model.channel
    changeCallback: (v) => section.model.setChannel(v)
  }
  TvRadioTile {
    objectName: "updateChannel_beta"
    width: section.width
    title: AppStrings.channelBeta
    subtitle: "latest-beta.json · test Acasă/genuri"
    value: "beta"
    groupValue: section.model.channel
    changeCallback: (v) => section.model.setChannel(v)
  }
  Repeater {
    model: section.model.choices
    TvNavTile {
      required property int index
      required property string version
      required title
      required subtitle
      objectName: "updateRevert_" + version
      width: section.width
      icon: "\u27f2"
      tapCallback: () => section.model.revert(index)
    }
  }

  Column {
    objectName: "updateHistory"
    visible: !section.wide && section.model.historyLines.length > 0
    width: section.width
    topPadding: 12
    spacing: 4
    Text {
      text: AppStrings.updateHistory
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.bold: true
    }
    Repeater {
      model: section.model.historyLines
      Text {
        required property string modelData
        leftPadding: 16
        text: modelData
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 12
      }
    }
  }
  Rectangle {
    objectName: "updateClosingDivider"
    visible: !section.wide
    width: section.width; height: 1
    color: TvTheme.palette.divider
  }

  // The snack bar at the window's bottom; it takes no focus.
  TvSnackBar {
    objectName: "updateSnack"
    parent: section.Window.window ? section.Window.window.contentItem : section
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 32
    z: 1000
    bar: section.model.snack
  }
}
