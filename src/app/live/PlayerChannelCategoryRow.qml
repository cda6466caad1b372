import QtQuick
import Tarvio.Ui

// One category of the quick list's picker: its name, its number of channels and a check mark on
// the category the list shows.
FocusScope {
    id: row
    property string name
    property string count
    property bool isCurrent: false
    property bool isFocused: activeFocus
    signal tapped()
    height: 60

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 10
        color: row.isFocused ? AppTheme.withAlpha(AppTheme.palette.accentGold, 0.45)
             : row.isCurrent ? AppTheme.withAlpha(AppTheme.palette.accentGold, 0.14) : "transparent"
        border.width: row.isFocused ? 2 : 0
        border.color: TvTheme.focusColor
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: countText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 14
        font.weight: row.isFocused ? Font.Bold : Font.Normal
        color: row.isFocused ? FixedColors.onPicture : AppTheme.palette.textPrimary
    }
    Text {
        id: countText
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.count
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppTheme.palette.textSecondary
    }
    Text {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        text: row.isCurrent ? "✓" : ""
        textFormat: Text.PlainText
        font.pixelSize: 16
        color: AppTheme.palette.accentGold
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
