import QtQuick
import Tarvio.Ui

// A movie's poster card with its title (the least form the home's rows need): the poster
// cover-fitted on a dark card, the title under it in one line.
Item {
    id: tile
    property string title
    property string poster
    property bool focused: false
    implicitWidth: 110
    implicitHeight: 180

    Rectangle {
        id: card
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: caption.top; bottomMargin: 4 }
        radius: 8
        color: "#1a1a22"
        border.width: tile.focused ? 2 : 0
        border.color: AppTheme.palette.accentGold
        clip: true
        TvPicture {
            anchors.fill: parent
            anchors.margins: tile.focused ? 2 : 0
            address: tile.poster
        }
    }
    Text {
        id: caption
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        text: TvDisplayName.line(tile.title)
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 12
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
