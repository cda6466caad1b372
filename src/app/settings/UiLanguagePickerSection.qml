import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0
import Tarvio.Settings 1.0

// The interface language block: the heading, then the twelve languages as a 3 × 4 grid of cells
// (windows from 900 px on) or as wrapping chips (narrower). Only the cells are focus stops; the
// grid's arrows stay inside it except Down from the last row and Up from the first.
Column {
  id: section
  // The program's services, for the view model made here.
  property ServiceScope services
  property UiLanguagePickerViewModel model: UiLanguagePickerViewModel { services: section.services }
  readonly property bool grid: (Window.window ? Window.window.width : width) >= 900
  readonly property color primary: TvTheme.palette.primaryRed

  spacing: 12

  Text {
    objectName: "uiLanguageHeading"
    text: section.model.heading
    textFormat: Text.PlainText
    color: section.primary
    font.pixelSize: 18; font.bold: true
  }

  Grid {
    id: cells
    visible: section.grid
    width: section.width
    columns: 3
    spacing: 10
    readonly property real cellWidth: (width - 2 * spacing) / 3
    Repeater {
      id: cellRepeater
      model: section.grid ? section.model.languages : null
      TvFocusable {
        id: cell
        required property string code
        required property string name
        required property bool current
        required property int index
        objectName: "ui_lang_" + index
        width: cells.cellWidth
        height: cells.cellWidth / 3.2
        enabled: !section.model.loading
        ensureVisibleOnFocus: true
        playNavSound: false
        playSpatialSound: false
        onPressed: section.model.choose(code)
        Keys.onPressed: (event) => {
          const target = section.model.gridKey(index, event.key)
          if (target >= 0) {
            cellRepeater.itemAt(target).forceActiveFocus()
            event.accepted = true
          } else if (target === UiLanguagePickerViewModel.Stay) {
            event.accepted = true
          } else if (target === UiLanguagePickerViewModel.Choose) {
            section.model.choose(code)
            event.accepted = true
          }
        }
        Rectangle {
          anchors.fill: parent
          radius: 12
          color: cell.current ? AppTheme.withAlpha(section.primary, 0.28)
                              : AppTheme.withAlpha(TvTheme.palette.surfaceCard, 0.55)
          border.width: cell.current ? 2 : 1
          border.color: cell.current ? section.primary : TvTheme.palette.divider
          Behavior on color { ColorAnimation { duration: 120 } }
          Behavior on border.color { ColorAnimation { duration: 120 } }
        }
        Row {
          anchors { left: parent.left; leftMargin: 14; right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
          spacing: 8
          UiLanguageFlag {
            anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 17
            code: cell.code
          }
          Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26 - 16 - (cell.current ? 18 : 0)
            text: cell.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15; font.weight: Font.DemiBold
          }
          Text {
            objectName: "uiLanguageCheck"
            anchors.verticalCenter: parent.verticalCenter
            visible: cell.current
            text: "\u2713"
            color: section.primary
            font.pixelSize: 18; font.bold: true
          }
        }
      }
    }
  }

  // Narrow windows: chips, outside the grid's keys.
  Flow {
    visible: !section.grid
    width: section.width
    spacing: 8
    Repeater {
      model: section.grid ? null : section.model.languages
      Rectangle {
        id: chip
        required property string code
        required property string name
        required property bool current
        required property int index
        objectName: "ui_lang_chip_" + index
        width: chipRow.implicitWidth + 20
        height: 34
        radius: 17
        color: current ? AppTheme.withAlpha(section.primary, 0.28) : "transparent"
        border.width: 1
        border.color: current ? section.primary : TvTheme.palette.divider
        Row {
          id: chipRow
          anchors.centerIn: parent
          spacing: 6
          UiLanguageFlag { anchors.verticalCenter: parent.verticalCenter; width: 22; height: 15; code: chip.code }
          Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.name
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 14
          }
        }
        MouseArea {
          anchors.fill: parent
          enabled: !section.model.loading
          onClicked: section.model.choose(chip.code)
        }
      }
    }
  }
}
