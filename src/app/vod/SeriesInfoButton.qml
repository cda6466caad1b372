import QtQuick
import Tarvio.Ui

// One action of the series information sheet: a mark and a label; filled for the main one.
TvFocusable {
    id: button
    property string label
    property string mark
    property color markColor: AppTheme.palette.textPrimary
    property color accent: AppTheme.palette.primaryRed
    property bool filled: false
    implicitWidth: content.implicitWidth + 36
    implicitHeight: 44
    playNavSound: false
    playSpatialSound: false
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: button.filled ? button.accent : AppTheme.palette.surfaceCard
        border.width: button.focused ? 2 : 1
        border.color: button.focused ? AppTheme.palette.textPrimary : AppTheme.palette.divider
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        Text {
            text: button.mark
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: button.filled ? FixedColors.onPicture : button.markColor
        }
        Text {
            text: button.label
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: button.filled ? FixedColors.onPicture : AppTheme.palette.textPrimary
        }
    }
}
