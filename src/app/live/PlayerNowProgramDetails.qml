import QtQuick
import Tarvio.Live
import Tarvio.Ui

// The programme on air above the guide bar: title, times and extended details over a black
// backdrop with rounded top corners at the details' transparency.
Item {
    id: root
    property PlayerEpgBarValues bar
    property real sideInset: 0
    visible: bar ? bar.details.shown : false
    implicitHeight: column.implicitHeight + 20 + 6

    Rectangle {
        objectName: "nowDetailsBackdrop"
        anchors.fill: parent
        anchors.leftMargin: root.sideInset + 18
        anchors.rightMargin: root.sideInset + 18
        anchors.bottomMargin: 6
        radius: 12
        color: FixedColors.picture
        opacity: root.bar ? root.bar.details.backdropOpacity : 0
        // Square bottom corners: only the top ones are rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: FixedColors.picture
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: root.sideInset + 18 + 14
        anchors.rightMargin: root.sideInset + 18 + 14
        anchors.topMargin: 10
        spacing: 2
        Text {
            objectName: "nowDetailsTitle"
            width: column.width
            text: root.bar ? root.bar.details.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.25
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: FixedColors.onPicture
        }
        Text {
            visible: text.length > 0
            text: root.bar ? root.bar.details.timeRange : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: FixedColors.light(0.7)
        }
        EpgExtendedDetails {
            width: column.width
            description: root.bar ? root.bar.details.description : ""
            facts: root.bar ? root.bar.details.facts : ""
            onDarkBackdrop: true
            maxDescriptionLines: 5
        }
    }
}
