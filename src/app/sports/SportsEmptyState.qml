import QtQuick
import Tarvio.Ui

// The centred message of a tab whose list is empty.
Item {
    id: empty
    property string text: ""
    Text {
        objectName: "sportsEmptyText"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: empty.text
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }
}
