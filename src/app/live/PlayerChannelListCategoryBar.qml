import QtQuick
import Tarvio.Ui

// The quick list's header: the category and its number of channels; OK or a tap opens the
// picker. Its keys go to the list's state.
FocusScope {
    id: bar
    property string categoryName
    property string channelCount
    property bool categoryPickerOpen: false
    property bool isFocused: activeFocus
    signal tapped()
    height: 56

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: bar.categoryPickerOpen ? AppTheme.withAlpha(AppTheme.palette.accentGold, 0.3)
             : bar.isFocused ? TvTheme.focusColor : FixedColors.light(0.06)
        border.width: bar.isFocused ? 2 : 0
        border.color: TvTheme.focusColor
    }
    TvLineIcon {
        id: folder
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        kind: "folder"
        size: 20
        color: FixedColors.onPicture
    }
    Column {
        anchors.left: folder.right
        anchors.leftMargin: 10
        anchors.right: arrow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "quickListCategoryName"
            width: parent.width
            text: bar.categoryName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: FixedColors.onPicture
        }
        Text {
            visible: bar.channelCount.length > 0
            text: bar.channelCount
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: FixedColors.light(0.7)
        }
    }
    Text {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: bar.categoryPickerOpen ? "▴" : "▾"
        textFormat: Text.PlainText
        font.pixelSize: 18
        color: FixedColors.onPicture
    }
    MouseArea {
        anchors.fill: parent
        onClicked: bar.tapped()
    }
}
