import QtQuick
import Tarvio.Ui

// A picture from a panel address, decoded at the size it is shown (a huge one cannot exhaust
// memory), covering its box. Until it is ready, or when it fails or its address is not http(s),
// the fallback shows.
Item {
    id: picture
    property string address: ""
    property int fillMode: Image.PreserveAspectCrop
    property Component fallback: null
    // The width in pixels the picture is decoded at; 0: the box's size.
    property int decodeWidth: 0
    readonly property bool ready: image.status === Image.Ready
    readonly property alias status: image.status

    Image {
        id: image
        objectName: "picture"
        anchors.fill: parent
        source: TvPictureAddress.loadable(picture.address)
        // A given decode width keeps the picture's proportions whatever the box.
        sourceSize.width: picture.decodeWidth > 0 ? picture.decodeWidth : Math.max(1, Math.ceil(picture.width))
        sourceSize.height: picture.decodeWidth > 0 ? 0 : Math.max(1, Math.ceil(picture.height))
        fillMode: picture.fillMode
        asynchronous: true
        visible: picture.ready
    }
    Loader {
        anchors.fill: parent
        active: !picture.ready && picture.fallback !== null
        sourceComponent: picture.fallback
    }
}
