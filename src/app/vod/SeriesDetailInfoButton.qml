import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// "INFO serial": the outlined button that opens the series information sheet.
TvFocusable {
    id: button
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    implicitWidth: label.implicitWidth + 40
    implicitHeight: 40
    playNavSound: false
    playSpatialSound: false
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: SeriesBrowseColors.tileSurface(button.cosmic, AppTheme.palette)
        border.width: button.activeFocus ? 2 : 1
        border.color: button.activeFocus ? SeriesBrowseColors.focusRing(button.cosmic) : AppTheme.palette.divider
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: AppStrings.seriesInfoButton
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Bold
        color: AppTheme.palette.textPrimary
    }
}
