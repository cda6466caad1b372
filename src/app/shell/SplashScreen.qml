import QtQuick
import Tarvio.Shell

// The page of "/": the boot background, the brand, and the progress panel or the sign-in error.
// It takes no input.
Rectangle {
    id: splash
    property SplashViewModel model: SplashViewModel {}
    color: "black"

    Component.onCompleted: Qt.callLater(splash.model.start)

    // The boot background: orbits converge on the focal point while the exit runs.
    Item {
        id: backdrop
        anchors.fill: parent
        readonly property real focusX: width / 2
        readonly property real focusY: height * 0.38
        Repeater {
            model: 3
            Rectangle {
                required property int index
                readonly property real radius0: (index + 1) * Math.min(backdrop.width, backdrop.height) * 0.22
                readonly property real r: radius0 * (1 - splash.model.exitProgress)
                x: backdrop.focusX - r
                y: backdrop.focusY - r
                width: r * 2
                height: r * 2
                radius: r
                color: "transparent"
                border.color: Qt.rgba(0.55, 0.6, 1.0, 0.10 + 0.05 * index)
                border.width: 1
            }
        }
        Rectangle {
            readonly property real r: 40 + 160 * splash.model.exitProgress
            x: backdrop.focusX - r
            y: backdrop.focusY - r
            width: r * 2
            height: r * 2
            radius: r
            color: Qt.rgba(0.45, 0.5, 1.0, 0.08 + 0.25 * splash.model.exitProgress)
        }
    }

    Column {
        id: brand
        anchors.centerIn: parent
        width: Math.min(360, splash.width)
        Rectangle {
            objectName: "splashLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 132
            height: 132
            radius: 30
            color: "#1b1e3a"
            Text {
                anchors.centerIn: parent
                text: "T"
                color: "white"
                font.pixelSize: 72
                font.weight: Font.DemiBold
            }
        }
        Item { width: 1; height: 20 }
        Text {
            objectName: "splashTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: splash.model.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 30
            font.weight: Font.DemiBold
            font.letterSpacing: 2.2
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: splash.model.tagline
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
            font.weight: Font.Light
            font.letterSpacing: 2.6
        }
        Item { width: 1; height: 24; visible: error.visible }
        Column {
            id: error
            objectName: "splashError"
            width: parent.width
            visible: splash.model.errorText.length > 0
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                radius: 24
                color: "#e5484d"
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    color: "white"
                    font.pixelSize: 30
                    font.bold: true
                }
            }
            Text {
                x: 24
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: splash.model.errorText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
            }
        }
    }

    // The progress panel: the bar and the status line.
    Column {
        objectName: "splashProgress"
        visible: splash.model.showProgress
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
        width: Math.min(420, splash.width - 48)
        spacing: 10
        Text {
            objectName: "splashStatus"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: splash.model.statusLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 14
        }
        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.12)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, splash.model.progress))
                height: parent.height
                radius: 2
                color: Qt.rgba(0.55, 0.62, 1.0, 0.6 + 0.4 * Math.abs(Math.sin(splash.model.uiSeconds * 2)))
            }
        }
    }
}
