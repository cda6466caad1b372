import QtQuick
import Tarvio.Ui

// The lane's name beside it, upper-cased and read bottom to top, in a 30 wide column: light
// blue on genre lanes, mint on the live lane, pale amber elsewhere. Blank keeps the column.
Item {
    id: gutter
    property string label: ""
    property bool isLiveLane: false
    property bool isGenreLane: false
    width: 30
    Text {
        objectName: "gutterText"
        visible: gutter.label.length > 0
        anchors.centerIn: parent
        // Read bottom to top: its width is the column's height, and a long name ends in "…".
        width: Math.max(0, gutter.height - 8)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        rotation: -90
        text: gutter.label.toUpperCase()
        textFormat: Text.PlainText
        color: gutter.isGenreLane ? FixedColors.genreLane : gutter.isLiveLane ? FixedColors.liveLane : FixedColors.amberPale
        font.pixelSize: 12
        font.weight: Font.ExtraBold
        font.letterSpacing: gutter.isGenreLane ? 2.4 : 2.6
        style: Text.Raised
        styleColor: FixedColors.shade(0.65)
    }
}
