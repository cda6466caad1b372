import QtQuick
import Tarvio.Ui

// The exit row of the narrow settings page: OK or a tap asks the exit question (the page hands
// exitRequested to the frame's exit confirmation).
FocusScope {
    id: tile
    signal exitRequested()
    readonly property color blue: FixedColors.paleBlue
    implicitHeight: card.height
    activeFocusOnTab: true

    Keys.onPressed: (event) => {
        if (event.isAutoRepeat) return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            tile.exitRequested()
            event.accepted = true
        }
    }

    Rectangle {
        id: card
        objectName: "exitCard"
        x: 16
        width: tile.width - 32
        height: row.implicitHeight + 28
        radius: 14
        color: AppTheme.withAlpha(tile.blue, tile.activeFocus ? 0.22 : 0.1)
        border.width: tile.activeFocus ? 2 : 0
        border.color: tile.blue

        Row {
            id: row
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            Rectangle {
                width: 52; height: 52; radius: 12
                color: AppTheme.withAlpha(tile.blue, 0.16)
                // The exit mark: a door frame with an arrow leaving it.
                Canvas {
                    anchors.centerIn: parent
                    width: 30; height: 30
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.strokeStyle = tile.blue
                        ctx.lineWidth = 2.4
                        ctx.lineCap = "round"; ctx.lineJoin = "round"
                        ctx.beginPath()
                        ctx.moveTo(14, 5); ctx.lineTo(6, 5); ctx.lineTo(6, 25); ctx.lineTo(14, 25)
                        ctx.moveTo(12, 15); ctx.lineTo(26, 15)
                        ctx.moveTo(21, 10); ctx.lineTo(26, 15); ctx.lineTo(21, 20)
                        ctx.stroke()
                    }
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 52 - 14 - 28 - 30
                Text {
                    objectName: "exitTitle"
                    width: parent.width
                    text: AppStrings.exitApp
                    textFormat: Text.PlainText
                    color: tile.blue
                    font.pixelSize: 17
                    font.bold: true
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: AppStrings.exitAppSubtitle
                    textFormat: Text.PlainText
                    color: AppTheme.palette.textSecondary
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: "\u203a"
            color: AppTheme.palette.textSecondary
            font.pixelSize: 24
        }
        MouseArea {
            anchors.fill: parent
            onClicked: tile.exitRequested()
        }
    }
}
