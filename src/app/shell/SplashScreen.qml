import QtQuick
import Tarvio.Frame
import Tarvio.Shell
import Tarvio.Ui

// The page of "/": the boot background, the brand, and the progress panel or the sign-in error.
// It takes no input.
Rectangle {
    id: splash
    // The program's services, for the view models made here.
    property ServiceScope services
    property SplashViewModel model: SplashViewModel { services: splash.services }
    color: "black"

    // The model may come from outside the page.
    Binding { target: splash.model; property: "window"; value: splash.Window.window }
    Component.onCompleted: splash.model.startSoon()

    // The boot background: the nebula, and over it the sky, which converges on the focal point
    // while the exit runs.
    StillPicture {
        objectName: "bootNebula"
        anchors.fill: parent
        source: "qrc:/assets/cinema/bg_nebula.png"
        crop: true
        opacity: 0.72
    }
    PremiumBootBackground {
        id: backdrop
        objectName: "bootBackground"
        anchors.fill: parent
        exitProgress: splash.model.exitProgress
        progress: splash.model.progress
        focalPoint: Qt.point(width / 2, height * 0.38)
    }

    Column {
        id: brand
        anchors.centerIn: parent
        width: Math.min(360, splash.width)
        // The logo picture: the gold planet mark over the wordmark.
        BrandLogo {
            objectName: "splashLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 132
            showTagline: true
            painted: false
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
            color: FixedColors.light(0.55)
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
                color: FixedColors.errorMark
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

    // The progress panel: the status line, the bar, the percentage and the section badges.
    PremiumBootProgressPanel {
        objectName: "splashProgress"
        visible: splash.model.showProgress
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
        width: Math.min(560, splash.width)
        progress: splash.model.progress
        seconds: splash.model.uiSeconds
        label: splash.model.statusLabel
        sectionLabels: splash.model.sectionLabels
    }
}
