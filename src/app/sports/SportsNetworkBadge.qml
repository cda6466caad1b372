import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// A team, competition or channel logo in a square, contained whole; the name's initial on an
// accent gradient while it loads (faded), when it fails or without an address.
Item {
    id: badge
    property string address: ""
    property string name: ""
    property real size: 44
    property int decodeSize: 0
    property color accent: FixedColors.networkBlue
    width: badge.size
    height: badge.size

    readonly property bool hasAddress: badge.address.trim().length > 0
    readonly property int decodeAt: badge.decodeSize > 0 ? badge.decodeSize : Math.round(badge.size * 2)

    Image {
        id: image
        anchors.fill: parent
        visible: status === Image.Ready
        source: badge.hasAddress ? TvPictureAddress.loadable(badge.address.trim()) : ""
        sourceSize.width: badge.decodeAt
        sourceSize.height: badge.decodeAt
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Item {
        id: tile
        objectName: "sportsInitialTile"
        anchors.fill: parent
        visible: image.status !== Image.Ready
        opacity: badge.hasAddress && image.status === Image.Loading ? 0.6 : 1.0
        SportsGradientItem {
            anchors.fill: parent
            radius: badge.size * 0.2
            from: AppTheme.withAlpha(badge.accent, 0.55)
            to: AppTheme.withAlpha(badge.accent, 0.22)
            borderColor: FixedColors.light(0.18)
            borderWidth: 1
        }
        Text {
            objectName: "sportsInitial"
            anchors.centerIn: parent
            text: SportsHubLook.initialOf(badge.name)
            textFormat: Text.PlainText
            color: "white"
            font.weight: Font.ExtraBold
            font.pixelSize: Math.max(1, badge.size * 0.4)
        }
    }
}
