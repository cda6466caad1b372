import QtQuick
import Tarvio.Shell

// The flag of an interface language, cover-fitted with 2 px corners; the language code in bold
// capitals (0.55 of the height) where the picture cannot be loaded.
Item {
    id: flag
    property string code: "ro"
    // The drawn flag of the language; a caller may name another picture.
    property string picture: "qrc:/assets/flags/" + code + ".png"
    readonly property bool showsCode: !image.loaded
    implicitWidth: 28
    implicitHeight: 20

    FlagPicture {
        id: image
        objectName: "flagPicture"
        anchors.fill: parent
        source: flag.picture
        cornerRadius: 2
        visible: loaded
    }
    Text {
        objectName: "flagCode"
        anchors.fill: parent
        visible: flag.showsCode
        text: flag.code.toUpperCase()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.bold: true
        font.pixelSize: Math.max(1, 0.55 * flag.height)
        color: "white"
    }
}
