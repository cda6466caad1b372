import QtQuick
import Tarvio.Ui

// One row of a category rail: the selected bar, the icon (web addresses only, made so by the
// caller), the title on up to two lines.
Item {
    id: row
    property string title
    property string iconUrl
    property bool selected: false
    property bool focused: false
    readonly property bool hasIcon: iconUrl.trim().length > 0

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: 8
        color: row.focused ? FixedColors.light(0.10) : "transparent"
        border.width: row.focused ? 2 : 0
        border.color: FixedColors.amber
    }
    Rectangle {
        width: 3
        height: parent.height
        color: row.selected ? FixedColors.coolWhite : "transparent"
    }
    Row {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        Rectangle {
            visible: row.hasIcon
            width: 36
            height: 36
            radius: 8
            clip: true
            color: FixedColors.light(0.12)
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: icon
                anchors.fill: parent
                source: row.hasIcon ? row.iconUrl.trim() : ""
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 72
                sourceSize.height: 72
                asynchronous: true
                visible: status === Image.Ready
            }
            // A failed icon: a folder.
            Item {
                visible: icon.status === Image.Error
                anchors.centerIn: parent
                width: 20
                height: 16
                Rectangle { width: 9; height: 4; radius: 1; color: row.selected ? FixedColors.light(0.7) : AppTheme.palette.textSecondary }
                Rectangle { y: 3; width: 20; height: 13; radius: 2; color: row.selected ? FixedColors.light(0.7) : AppTheme.palette.textSecondary }
            }
        }
        Text {
            width: parent.width - (row.hasIcon ? 46 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: TvDisplayName.line(row.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14
            font.bold: row.selected
            color: row.selected ? FixedColors.onPicture : AppTheme.palette.textSecondary
        }
    }
}
