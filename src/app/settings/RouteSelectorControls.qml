import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The route controls: the adaptive-backend switch, then (on) the active route's banner, the mode,
// the routes to pick in manual mode and, in the full form, the re-test. The quick settings sheet
// loads them by address in the compact form.
Column {
  id: controls
  // The program's services, for the view model made here.
  property ServiceScope services
  property bool compact: false
  property RouteSelectorViewModel model: RouteSelectorViewModel {
    services: controls.services
    compact: controls.compact
  }
  readonly property real inset: compact ? 8 : 0

  spacing: 4

  TvSwitchTile {
    objectName: "routeAdaptiveSwitch"
    x: controls.inset
    width: controls.width - 2 * controls.inset
    title: controls.model.switchTitle
    subtitle: controls.model.switchHint
    value: controls.model.adaptiveOn
    enabled: controls.model.switchEnabled
    autofocus: !controls.compact
    changeCallback: (on) => controls.model.setAdaptive(on)
  }
  Text {
    objectName: "routeEnableBelow"
    x: controls.inset
    width: controls.width - 2 * controls.inset
    visible: !controls.model.adaptiveOn
    text: controls.model.enableBelowText
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: TvTheme.palette.textSecondary
    font.pixelSize: 14
  }
  Column {
    id: body
    x: controls.inset
    width: controls.width - 2 * controls.inset
    visible: controls.model.adaptiveOn
    spacing: 4

    Rectangle {
      objectName: "routeBanner"
      width: body.width
      height: chips.implicitHeight + 24
      radius: 12
      color: TvTheme.palette.surfaceCard
      Flow {
        id: chips
        x: 12; y: 12
        width: parent.width - 24
        spacing: 10
        Repeater {
          model: controls.model.bannerChips
          Rectangle {
            required property string modelData
            required property int index
            objectName: "routeBannerChip_" + index
            width: chipText.implicitWidth + 20
            height: chipText.implicitHeight + 10
            radius: height / 2
            color: index === 0 ? TvTheme.palette.primaryRed : TvTheme.palette.surfaceDark
            Text {
              id: chipText
              anchors.centerIn: parent
              text: parent.modelData
              textFormat: Text.PlainText
              color: TvTheme.palette.textPrimary
              font.pixelSize: 13
            }
          }
        }
      }
    }
    Item { width: 1; height: controls.compact ? 8 : 12 }
    Text {
      text: controls.model.modeTitle
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.bold: true
    }
    TvRadioTile {
      objectName: "routeModeAuto"
      width: body.width
      title: controls.model.autoText
      value: "auto"
      groupValue: controls.model.selectionMode
      enabled: !controls.model.probing
      changeCallback: (mode) => controls.model.chooseMode(mode)
    }
    TvRadioTile {
      objectName: "routeModeManual"
      width: body.width
      title: controls.model.manualText
      value: "manual"
      groupValue: controls.model.selectionMode
      enabled: !controls.model.probing
      changeCallback: (mode) => controls.model.chooseMode(mode)
    }
    // The indeterminate bar while probing: a segment sweeping the track.
    Rectangle {
      objectName: "routeProbing"
      width: body.width
      height: 4
      radius: 2
      clip: true
      visible: controls.model.probing
      color: TvTheme.palette.surfaceCard
      Rectangle {
        width: parent.width / 3
        height: parent.height
        radius: 2
        color: TvTheme.palette.primaryRed
        NumberAnimation on x {
          from: -body.width / 3
          to: body.width
          duration: 1200
          loops: Animation.Infinite
          running: controls.model.probing
        }
      }
    }
    Text {
      visible: controls.model.manualMode
      topPadding: 8
      text: controls.model.pickTitle
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.bold: true
    }
    Text {
      objectName: "routeListEmpty"
      width: body.width
      visible: controls.model.manualMode && controls.model.routesEmpty
      text: controls.model.emptyText
      textFormat: Text.PlainText
      wrapMode: Text.Wrap
      color: TvTheme.palette.textSecondary
      font.pixelSize: 14
    }
    Repeater {
      model: controls.model.manualMode ? controls.model.tiles : null
      TvRadioTile {
        required property string endpointId
        required title
        required property int index
        objectName: "routeTile_" + index
        width: body.width
        value: endpointId
        groupValue: controls.model.markedId
        enabled: !controls.model.probing
        changeCallback: (chosen) => controls.model.chooseRoute(chosen)
      }
    }
    TvFocusable {
      id: retest
      objectName: "routeRetest"
      visible: !controls.compact
      enabled: !controls.model.probing
      skipTraversal: controls.compact || controls.model.probing
      width: retestRow.implicitWidth + 32
      height: 44
      playNavSound: false
      playSpatialSound: false
      onPressed: controls.model.retest()
      Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: retest.enabled ? TvTheme.palette.textSecondary : TvTheme.palette.divider
      }
      Row {
        id: retestRow
        anchors.centerIn: parent
        spacing: 8
        Text {
          anchors.verticalCenter: parent.verticalCenter
          text: "\u21bb"
          color: TvTheme.palette.textPrimary
          font.pixelSize: 18
        }
        Text {
          anchors.verticalCenter: parent.verticalCenter
          text: controls.model.refreshText
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 14
        }
      }
    }
  }
}
