import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// A chip of the radio's full-screen view and its options: a label after an optional icon,
// marked while selected; OK and clicks call `action`. It rings in the radio's warm colour.
TvFocusable {
    id: chip
    property string label
    property string icon
    property bool selected: false
    property var action: null
    property color warm: "transparent"
    property real textSize: 13
    property real padX: 14
    property real padY: 10
    property real corner: 16
    property real iconSize: 16

    implicitWidth: box.width
    implicitHeight: box.height
    subtleRing: true
    subtleRadius: chip.corner
    focusColor: chip.warm
    playNavSound: false
    onPressed: if (typeof chip.action === "function") chip.action.call(null)

    Rectangle {
        id: box
        width: content.implicitWidth + 2 * chip.padX
        height: content.implicitHeight + 2 * chip.padY
        radius: chip.corner
        color: chip.selected
               ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.4)
               : FixedColors.light(chip.activeFocus ? 0.14 : 0.06)
        border.width: 1
        border.color: chip.selected ? AppTheme.withAlpha(chip.warm, 0.55) : FixedColors.light(0.12)
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            RadioBarIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.icon.length > 0
                width: chip.iconSize
                height: chip.iconSize
                kind: chip.icon
                color: FixedColors.onPicture
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                textFormat: Text.PlainText
                color: FixedColors.light(chip.selected ? 1 : 0.85)
                font.pixelSize: chip.textSize
                font.weight: chip.selected ? Font.Bold : Font.Medium
            }
        }
    }
}
