import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The streaming backend block of the settings page: the adaptive-backend switch, then (on) the
// active backend's summary, the mode, every backend with its score and probe, the re-test, the
// route catalogue's refresh and this device's playback statistics per backend.
Column {
  id: section
  // The program's services, for the view model made here.
  property ServiceScope services
  property BackendSelectionViewModel model: BackendSelectionViewModel { services: section.services }

  spacing: 4

  TvSwitchTile {
    objectName: "backendAdaptiveSwitch"
    width: section.width
    title: section.model.switchTitle
    subtitle: section.model.switchHint
    value: section.model.adaptiveOn
    enabled: section.model.switchEnabled
    changeCallback: (on) => section.model.setAdaptive(on)
  }
  Column {
    id: body
    width: section.width
    visible: section.model.adaptiveOn
    spacing: 4

    Rectangle {
      objectName: "backendSummary"
      width: body.width
      height: summary.implicitHeight + 24
      radius: 12
      color: TvTheme.palette.surfaceCard
      Column {
        id: summary
        x: 12; y: 12
        width: parent.width - 24
        spacing: 8
        Text {
          text: section.model.activeTitle
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 14; font.bold: true
        }
        // 12 px between chips, 4 px between lines.
        Flow {
          width: summary.width
          spacing: 4
          Repeater {
            model: section.model.summaryChips
            Item {
              id: chipCell
              required property string modelData
              required property int index
              width: chip.width + 8
              height: chip.height
              Rectangle {
                id: chip
                objectName: "backendSummaryChip_" + chipCell.index
                width: chipText.implicitWidth + 20
                height: chipText.implicitHeight + 10
                radius: height / 2
                color: chipCell.index === 0 ? TvTheme.palette.primaryRed : TvTheme.palette.surfaceDark
                Text {
                  id: chipText
                  anchors.centerIn: parent
                  text: chipCell.modelData
                  textFormat: Text.PlainText
                  color: TvTheme.palette.textPrimary
                  font.pixelSize: 13
                }
              }
            }
          }
        }
      }
    }
    Text {
      topPadding: 8
      text: section.model.selectionTitle
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.bold: true
    }
    TvRadioTile {
      objectName: "backendModeAuto"
      width: body.width
      title: section.model.autoText
      value: "auto"
      groupValue: section.model.selectionMode
      enabled: !section.model.probing
      changeCallback: (mode) => section.model.chooseMode(mode)
    }
    TvRadioTile {
      objectName: "backendModeManual"
      width: body.width
      title: section.model.manualText
      value: "manual"
      groupValue: section.model.selectionMode
      enabled: !section.model.probing
      changeCallback: (mode) => section.model.chooseMode(mode)
    }
    BackendProbingBar {
      objectName: "backendProbing"
      width: body.width
      running: section.model.probing
    }
    Text {
      objectName: "backendListEmpty"
      width: body.width
      visible: section.model.backendsEmpty
      text: section.model.emptyText
      textFormat: Text.PlainText
      wrapMode: Text.Wrap
      color: TvTheme.palette.textSecondary
      font.pixelSize: 14
    }
    Repeater {
      model: section.model.tiles
      TvRadioTile {
        required property string endpointId
        required title
        required subtitle
        required property int index
        objectName: "backendTile_" + index
        width: body.width
        value: endpointId
        groupValue: section.model.markedId
        enabled: section.model.manualMode && !section.model.probing
        changeCallback: (chosen) => section.model.chooseBackend(chosen)
      }
    }
    Column {
      topPadding: 8
      spacing: 8
      SettingsOutlinedButton {
        objectName: "backendRetest"
        enabled: !section.model.probing
        text: section.model.refreshText
        iconKind: "refresh"
        onPressed: section.model.retest()
      }
      SettingsOutlinedButton {
        objectName: "backendRefreshRoutes"
        text: "Refresh routes from server"
        iconKind: "cloud_download"
        onPressed: section.model.refreshRoutes()
      }
    }
    TvSnackBar {
      objectName: "backendRoutesMessage"
      bar: section.model.snack
    }
    Text {
      topPadding: 12
      text: section.model.statsTitle
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 15; font.bold: true
    }
    BackendProbingBar {
      objectName: "backendStatsLoading"
      width: body.width
      running: section.model.statsLoading
    }
    Text {
      objectName: "backendStatsError"
      width: body.width
      visible: section.model.statsError !== ""
      text: section.model.statsError
      textFormat: Text.PlainText
      wrapMode: Text.Wrap
      color: TvTheme.palette.textSecondary
      font.pixelSize: 14
    }
    Text {
      objectName: "backendNoSamples"
      width: body.width
      visible: section.model.statsError === "" && !section.model.statsLoading && section.model.statsEmpty
      text: section.model.noSamplesText
      textFormat: Text.PlainText
      wrapMode: Text.Wrap
      color: TvTheme.palette.textSecondary
      font.pixelSize: 14
    }
    Repeater {
      model: section.model.stats
      Rectangle {
        id: card
        required property string title
        required property var lines
        required property string samples
        required property string combined
        required property int index
        objectName: "backendStats_" + index
        width: body.width
        height: cardText.implicitHeight + 24
        radius: 12
        color: TvTheme.palette.surfaceCard
        Column {
          id: cardText
          x: 12; y: 12
          width: parent.width - 24
          spacing: 2
          Text {
            text: card.title
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15; font.bold: true
          }
          Repeater {
            model: card.lines
            Text {
              required property string modelData
              text: modelData
              textFormat: Text.PlainText
              color: TvTheme.palette.textPrimary
              font.pixelSize: 14
            }
          }
          Text {
            text: card.samples
            textFormat: Text.PlainText
            color: TvTheme.palette.textSecondary
            font.pixelSize: 12
          }
          Text {
            visible: card.combined !== ""
            text: card.combined
            textFormat: Text.PlainText
            color: TvTheme.palette.textSecondary
            font.pixelSize: 12
          }
        }
      }
    }
  }
}
