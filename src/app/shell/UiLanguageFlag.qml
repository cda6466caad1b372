import QtQuick

// The flag of an interface language, cover-fitted with 2 px corners; the language code in bold
// capitals (0.55 of the height) where the picture cannot be loaded.
Item {
    id: flag
    property string code: "ro"
    // The drawn flag of the language; a caller may name another picture.
    property url picture: "qrc:/assets/flags/" + code + ".png"
    readonly property bool showsCode: image.status !== Image.Ready
    implicitWidth: 28
    implicitHeight: 20

    Image {
        id: image
        objectName: "flagPicture"
        anchors.fill: parent
        source: flag.picture
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
        visible: status === Image.Ready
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
