import QtQuick
import Tarvio.Ui

// A channel's logo, decoded at twice its size; a spinner while it loads, the live-TV mark when
// it fails; without an address a round badge with the mark and no load.
Item {
    id: logo
    property string url
    property real size: 36
    property bool cinema: AppPaletteScope.isCosmicScaffold
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: 8
        clip: true
        color: "transparent"
        visible: logo.url.length > 0
        Image {
            id: picture
            anchors.fill: parent
            source: logo.url
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: Math.round(logo.size) * 2
            sourceSize.height: Math.round(logo.size) * 2
            asynchronous: true
            cache: true
        }
        BusyIndicatorRing {
            anchors.centerIn: parent
            visible: picture.status === Image.Loading
        }
        LiveTvMark {
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            size: logo.size * 0.45
            color: AppTheme.palette.textSecondary
        }
    }
    Rectangle {
        visible: logo.url.length === 0
        anchors.fill: parent
        radius: width / 2
        color: logo.cinema ? FixedColors.amberAt(0.18) : AppTheme.palette.surfaceCard
        LiveTvMark {
            anchors.centerIn: parent
            size: 20
            color: logo.cinema ? FixedColors.amber : AppTheme.palette.textPrimary
        }
    }

    component LiveTvMark: Item {
        id: mark
        property real size: 20
        property color color: FixedColors.onPicture
        width: size
        height: size
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: mark.size * 0.22
            width: mark.size * 0.9
            height: mark.size * 0.6
            radius: mark.size * 0.08
            color: "transparent"
            border.color: mark.color
            border.width: Math.max(1.5, mark.size / 10)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: mark.size * 0.86
            width: mark.size * 0.4
            height: Math.max(1.5, mark.size / 10)
            color: mark.color
        }
    }
    component BusyIndicatorRing: Item {
        width: 16
        height: 16
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: FixedColors.light(0.5)
        }
        Rectangle {
            width: 4; height: 4; radius: 2; color: FixedColors.onPicture
            x: 6; y: 0
        }
        RotationAnimator on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: parent.visible }
    }
}
