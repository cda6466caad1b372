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
    BackendProbingBar {
      objectName: "routeProbing"
      width: body.width
      running: controls.model.probing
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
        changeCallback: (chosen) => controls.model.chooseBackend(chosen)
      }
    }
    SettingsOutlinedButton {
      objectName: "routeRetest"
      visible: !controls.compact
      enabled: !controls.model.probing && !controls.compact
      text: controls.model.refreshText
      iconKind: "refresh"
      onPressed: controls.model.retest()
    }
  }
}
