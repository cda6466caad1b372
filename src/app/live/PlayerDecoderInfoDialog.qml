import QtQuick
import Tarvio.Live
import Tarvio.Ui

// "Decoder / Pipeline": the media diagnostics of the moment it opened and "Închide".
FocusScope {
    id: root
    property PlayerDecoderInfoState sheet
    property int sheetId
    property TvSheetHost host
    anchors.fill: parent

    function close() { if (root.host) root.host.dismiss(root.sheetId) }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    TvModalKeyShell {
        objectName: "playerDecoderInfo"
        anchors.centerIn: parent
        width: 300
        height: dialog.height
        onCloseRequested: root.close()

        Rectangle {
            id: dialog
            width: parent.width
            height: column.implicitHeight + 32
            radius: 16
            color: AppTheme.palette.backgroundElevated
            MouseArea { anchors.fill: parent }

            Column {
                id: column
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                Text {
                    text: root.sheet ? root.sheet.title : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: AppTheme.palette.textPrimary
                }
                PlayerInfoOverlay {
                    width: column.width
                    height: implicitHeight
                    lines: root.sheet ? root.sheet.lines : []
                    estimatedMark: root.sheet ? root.sheet.estimatedMark : ""
                }
                Rectangle {
                    objectName: "playerDecoderInfoClose"
                    width: column.width
                    height: 40
                    radius: 10
                    focus: true
                    color: activeFocus ? AppTheme.palette.accentGold : AppTheme.palette.surfaceCard
                    Keys.onReturnPressed: root.close()
                    Keys.onEnterPressed: root.close()
                    Text {
                        anchors.centerIn: parent
                        text: "Închide"
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.bold: true
                        color: parent.activeFocus ? AppTheme.palette.backgroundDark : AppTheme.palette.textPrimary
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.close()
                    }
                }
            }
        }
    }
}
