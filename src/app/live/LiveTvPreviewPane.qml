import QtQuick
import Tarvio.Ui
import Tarvio.Live

// The right-hand column of the wide layout: the preview's picture with the channel's name, the
// second-OK hint, and now and next. It starts and stops nothing.
Item {
    id: pane
    property LiveTvScreenViewModel screen
    // The preview's picture (the screen gives its surface); none: the placeholder text only.
    property Component surface: null
    readonly property bool cinema: AppPaletteScope.isCosmicScaffold
    readonly property bool hasStream: screen ? screen.hasPreviewStream : false
    readonly property bool hasHint: hasStream
    readonly property real shared: height - (hint.visible ? hint.height + 6 : 0)

    Rectangle {
        anchors.fill: parent
        color: pane.cinema ? "transparent" : AppPaletteScope.cosmicPanelFill
    }

    Item {
        id: videoArea
        objectName: "previewVideoArea"
        width: parent.width
        height: pane.shared * 3 / 5
        clip: true
        Rectangle { anchors.fill: parent; color: pane.cinema ? "transparent" : FixedColors.picture }
        Image {
            visible: pane.cinema
            anchors.fill: parent
            source: pane.cinema ? "qrc:/assets/cinema/bg_nebula.png" : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Rectangle {
            visible: pane.cinema
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: FixedColors.shade(0.08) }
                GradientStop { position: 1; color: FixedColors.shade(0.38) }
            }
        }
        Text {
            visible: !pane.cinema && !surfaceLoader.item
            anchors.fill: parent
            anchors.margins: 16
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: pane.hasStream ? pane.screen.previewName : "Selectați un canal"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.palette.textSecondary
            font.pixelSize: 15
        }
        Loader {
            id: surfaceLoader
            anchors.fill: parent
            active: pane.screen && pane.screen.hasPreviewController && pane.surface !== null
            sourceComponent: pane.surface
        }
        Text {
            objectName: "previewChannelName"
            visible: pane.hasStream
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12; rightMargin: 12; bottomMargin: 8 }
            text: pane.hasStream ? pane.screen.previewName : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: FixedColors.onPicture
            font.pixelSize: 15
            font.bold: true
            style: Text.Raised
            styleColor: FixedColors.shade(0.6)
        }
    }
    Text {
        id: hint
        objectName: "fullscreenHint"
        visible: pane.hasHint
        anchors { top: videoArea.bottom; left: parent.left; right: parent.right; topMargin: 6; leftMargin: 12; rightMargin: 12 }
        text: "OK din nou pentru fullscreen"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppTheme.palette.textSecondary
    }
    Flickable {
        anchors { top: hint.visible ? hint.bottom : videoArea.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        anchors.bottomMargin: 14
        clip: true
        contentHeight: nowNext.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ChannelEpgNowNextPanel {
            id: nowNext
            width: parent.width
            now: pane.screen ? pane.screen.nowProgramme : ({})
            next: pane.screen ? pane.screen.nextProgramme : ({})
            onDarkBackdrop: pane.cinema
        }
    }
}
