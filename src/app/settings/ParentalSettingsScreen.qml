import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The parental settings page: a progress circle while the settings load, then the PIN, the lock
// and its choices as settings rows; Back closes it.
TvTraversalRoot {
  id: screen
  // The program's services, for the view model made here.
  property ServiceScope services
  property ParentalSettingsViewModel model: ParentalSettingsViewModel { services: screen.services }
  readonly property var modes: [
    { value: "hide", title: "Ascunde complet" },
    { value: "pin", title: "Afișează dar cere PIN" }
  ]
  readonly property var timeouts: [
    { value: "always", title: "Mereu (la fiecare acces)" },
    { value: "minutes5", title: "5 minute" },
    { value: "minutes15", title: "15 minute" },
    { value: "minutes60", title: "60 minute" }
  ]
  signal closed()

  Keys.onPressed: (event) => {
    if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
      event.accepted = true
      screen.model.close()
    }
  }
  Connections {
    target: screen.model
    function onClosed() { screen.closed() }
  }

  Rectangle {
    anchors.fill: parent
    color: TvTheme.palette.backgroundDark
  }
  Text {
    id: heading
    objectName: "parentalTitle"
    x: 48; y: 32
    text: "Parental Lock"
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 28; font.bold: true
  }
  BusyIndicator {
    objectName: "parentalLoading"
    anchors.centerIn: parent
    running: screen.model.loading
    visible: screen.model.loading
  }
  Loader {
    // A focus scope: the row it last focused gets the focus back when the page does.
    objectName: "parentalBody"
    anchors.top: heading.bottom; anchors.topMargin: 16
    anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
    active: !screen.model.loading
    focus: true
    sourceComponent: body
  }

  Component {
    id: body
    Flickable {
      contentHeight: rows.height + 32
      clip: true
      Column {
        id: rows
        x: 48
        width: Math.min(parent.width - 96, 720)
        spacing: 4
        Text {
          width: parent.width
          text: "Protejează conținutul adult (Live, Filme, Seriale). PIN-ul are 4 cifre și este stocat securizat local."
          textFormat: Text.PlainText
          wrapMode: Text.Wrap
          color: TvTheme.palette.textSecondary
          font.pixelSize: 15
        }
        TvSwitchTile {
          objectName: "lockSwitch"
          width: parent.width
          title: "Activează Parental Lock"
          subtitle: screen.model.lockSubtitle
          value: screen.model.lockEnabled
          enabled: screen.model.lockSwitchEnabled
          autofocus: screen.model.hasPin
          changeCallback: (on) => screen.model.setLockEnabled(on)
        }
        TvNavTile {
          objectName: "pinRow"
          width: parent.width
          icon: "#"
          title: screen.model.pinRowTitle
          enabled: !screen.model.busy
          autofocus: !screen.model.hasPin
          tapCallback: () => screen.model.runPinFlow()
        }
        Rectangle { width: parent.width; height: 1; color: TvTheme.palette.divider }
        SectionHeading { label: "Conținut adult" }
        Repeater {
          model: screen.modes
          TvRadioTile {
            required property var modelData
            objectName: "mode_" + modelData.value
            width: rows.width
            title: modelData.title
            value: modelData.value
            groupValue: screen.model.adultMode
            enabled: !screen.model.busy
            changeCallback: (chosen) => screen.model.chooseAdultMode(chosen)
          }
        }
        Rectangle { width: parent.width; height: 1; color: TvTheme.palette.divider }
        SectionHeading { label: "Timeout PIN" }
        Repeater {
          model: screen.timeouts
          TvRadioTile {
            required property var modelData
            objectName: "timeout_" + modelData.value
            width: rows.width
            title: modelData.title
            value: modelData.value
            groupValue: screen.model.pinTimeout
            enabled: !screen.model.busy
            changeCallback: (chosen) => screen.model.choosePinTimeout(chosen)
          }
        }
        TvSwitchTile {
          objectName: "settingsPinSwitch"
          width: parent.width
          title: "Cere PIN pentru setări Parental"
          value: screen.model.requirePinForSettings
          enabled: !screen.model.busy
          changeCallback: (on) => screen.model.setRequirePinForSettings(on)
        }
        Text {
          width: parent.width
          topPadding: 12
          text: "Evenimentele parental sunt logate cu tag-ul „Parental” (adb logcat)."
          textFormat: Text.PlainText
          wrapMode: Text.Wrap
          color: TvTheme.palette.textSecondary
          font.pixelSize: 12
        }
      }
    }
  }

  component SectionHeading: Text {
    required property string label
    topPadding: 12
    bottomPadding: 4
    text: label
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 18; font.bold: true
  }
}
