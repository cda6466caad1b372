import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The square brand logo: the logo picture, or the painted initial; with the tagline under it.
Column {
    id: logo
    property real size: 132
    property bool showTagline: false
    property bool painted: false
    spacing: 12

    Item {
        objectName: "brandLogoSquare"
        anchors.horizontalCenter: parent.horizontalCenter
        width: logo.size
        height: logo.size
        BrandLogoGlyph {
            anchors.fill: parent
            visible: logo.painted
        }
        StillPicture {
            anchors.fill: parent
            visible: !logo.painted
            source: logo.painted ? "" : "qrc:/assets/branding/logo_tarvio.png"
        }
    }
    Text {
        visible: logo.showTagline
        anchors.horizontalCenter: parent.horizontalCenter
        text: "PREMIUM ENTERTAINMENT"
        textFormat: Text.PlainText
        color: FixedColors.light(0.7)
        font.pixelSize: 11
        font.letterSpacing: 3.0
        font.weight: Font.Light
    }
}
