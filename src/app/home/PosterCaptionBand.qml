import QtQuick
import Tarvio.Ui

// The caption over the bottom of a TV browse poster: a band darkening downwards, the title
// with a shadow and, when given, one line under it.
Rectangle {
    id: band
    objectName: "posterCaptionBand"
    property string title
    property string line
    property color lineColor: FixedColors.light(0.95)
    property int lineSize: 11
    height: texts.implicitHeight + 18 + 6
    gradient: Gradient {
        GradientStop { position: 0.0; color: "transparent" }
        GradientStop { position: 0.45; color: FixedColors.shade(0.55) }
        GradientStop { position: 1.0; color: FixedColors.shade(0.92) }
    }
    Column {
        id: texts
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 6; rightMargin: 6; bottomMargin: 6 }
        Item {
            width: parent.width
            height: name.implicitHeight
            Text {
                // The shadow: the same text in black under the name.
                x: 0.5
                y: 1
                width: parent.width
                text: name.text
                textFormat: Text.PlainText
                font: name.font
                lineHeight: name.lineHeight
                wrapMode: name.wrapMode
                maximumLineCount: 2
                elide: Text.ElideRight
                color: FixedColors.shade(0.87)
            }
            Text {
                id: name
                objectName: "posterCaptionTitle"
                width: parent.width
                text: TvDisplayName.line(band.title)
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                lineHeight: 1.12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: FixedColors.onPicture
            }
        }
        Text {
            objectName: "posterCaptionLine"
            visible: band.line.length > 0
            width: parent.width
            text: band.line
            textFormat: Text.PlainText
            font.pixelSize: band.lineSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            color: band.lineColor
        }
    }
}
