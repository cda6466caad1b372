import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The settings page's section chips, 8 px apart: the requested one gold, the others on the
// surface colour with an outline; after the guide's chip its download button, a ring while the
// guide loads. OK on a chip calls chosen(id).
Flickable {
  id: bar
  property SettingsViewModel model
  property bool guideLoading: false
  // The first chip takes the focus when the page opens (without a section).
  property bool focusFirst: false
  signal chosen(string sectionId)
  signal downloadGuide()

  height: model && model.narrow ? 44 : 52
  contentWidth: row.width
  contentHeight: height
  clip: true
  boundsBehavior: Flickable.StopAtBounds

  Row {
    id: row
    height: bar.height
    spacing: 8
    Repeater {
      id: chips
      model: bar.model ? bar.model.chips : null
      Row {
        id: slot
        required property string sectionId
        required property string label
        required property bool requested
        required property int index
        height: row.height
        spacing: 8
        TvFocusable {
          id: chip
          objectName: "settings_chip_" + slot.sectionId
          anchors.verticalCenter: parent.verticalCenter
          width: text.implicitWidth + 32
          height: bar.height - 8
          ensureVisibleOnFocus: true
          autofocus: slot.index === 0 && bar.focusFirst
          playNavSound: false
          playSpatialSound: false
          onPressed: bar.chosen(slot.sectionId)
          Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: slot.requested
                   ? AppTheme.withAlpha(TvTheme.palette.accentGold, 0.28)
                   : AppTheme.withAlpha(TvTheme.palette.surfaceCard, 0.55)
            border.width: slot.requested ? 2 : 1
            border.color: slot.requested ? TvTheme.palette.accentGold : TvTheme.palette.divider
          }
          Text {
            id: text
            objectName: "chipLabel"
            anchors.centerIn: parent
            text: slot.label
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15; font.bold: true
          }
        }
        TvFocusable {
          objectName: "settings_chip_epg_download"
          visible: slot.sectionId === "epg"
          enabled: !bar.guideLoading
          anchors.verticalCenter: parent.verticalCenter
          width: bar.height - 8; height: width
          ensureVisibleOnFocus: true
          playNavSound: false
          playSpatialSound: false
          onPressed: bar.downloadGuide()
          ToolTip.visible: hovered.hovered
          ToolTip.text: AppStrings.downloadEpgOnDevice
          HoverHandler { id: hovered }
          Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.withAlpha(TvTheme.palette.surfaceCard, 0.55)
            border.width: 1
            border.color: TvTheme.palette.divider
          }
          TvLineIcon {
            anchors.centerIn: parent
            visible: !bar.guideLoading
            size: 22
            kind: "cloud_download"
            color: TvTheme.palette.textPrimary
          }
          BusyIndicator {
            anchors.centerIn: parent
            visible: bar.guideLoading
            running: bar.guideLoading
            width: 20; height: 20
          }
        }
      }
    }
  }
}
