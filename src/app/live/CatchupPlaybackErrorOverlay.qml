import QtQuick
import Tarvio.Live
import Tarvio.Ui

// The failed replay over the whole player: why, and the way back to live or to the archive.
// "Înapoi la live" takes the focus after the first frame.
FocusScope {
    id: root
    property CatchupPlaybackErrorState overlay

    Keys.onPressed: (event) => event.accepted = root.overlay !== null
        && root.overlay.keyEvent(true, event.key, event.modifiers, event.isAutoRepeat)
    Keys.onReleased: (event) => event.accepted = root.overlay !== null
        && root.overlay.keyEvent(false, event.key, event.modifiers, event.isAutoRepeat)
    onVisibleChanged: if (visible) firstFocus.restart()
    Component.onCompleted: if (visible) firstFocus.restart()

    Timer {
        id: firstFocus
        interval: 0
        onTriggered: if (root.visible) liveButton.forceActiveFocus()
    }
    Connections {
        target: root.overlay
        function onFocusRequested(index) {
            if (index === CatchupPlaybackErrorState.ArchiveButton) archiveButton.forceActiveFocus()
            else liveButton.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.87)
        MouseArea { anchors.fill: parent }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(520, root.width - 48)
        spacing: 12

        // The error mark.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 24
            color: "transparent"
            border.width: 4
            border.color: FixedColors.redAccent
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 11
                width: 5
                height: 16
                radius: 2
                color: FixedColors.redAccent
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 31
                width: 5
                height: 5
                radius: 2.5
                color: FixedColors.redAccent
            }
        }
        Text {
            objectName: "catchupErrorTitle"
            width: content.width
            text: "Înregistrarea nu poate fi redată"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: FixedColors.onPicture
            font.pixelSize: 20
            font.bold: true
        }
        Text {
            objectName: "catchupErrorMessage"
            width: content.width
            text: root.overlay ? root.overlay.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.35
            color: TvTheme.palette.textSecondary
            font.pixelSize: 14
        }
        Text {
            width: content.width
            text: "Unele programe apar în EPG dar segmentul lipsește pe server."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: TvTheme.palette.textMuted
            font.pixelSize: 12
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            TvFocusable {
                id: liveButton
                objectName: "catchupErrorLive"
                width: liveLabel.implicitWidth + 40
                height: 42
                subtleRing: true
                subtleRadius: 8
                onFocusChange: (focused) => { if (focused && root.overlay) root.overlay.focusIndex = 0 }
                onPressed: if (root.overlay) root.overlay.activate(CatchupPlaybackErrorState.LiveButton)
                // The filled button.
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: TvTheme.palette.primaryRed
                    Text {
                        id: liveLabel
                        anchors.centerIn: parent
                        text: "Înapoi la live"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
            TvFocusable {
                id: archiveButton
                objectName: "catchupErrorArchive"
                width: archiveLabel.implicitWidth + 40
                height: 42
                subtleRing: true
                subtleRadius: 8
                onFocusChange: (focused) => { if (focused && root.overlay) root.overlay.focusIndex = 1 }
                onPressed: if (root.overlay) root.overlay.activate(CatchupPlaybackErrorState.ArchiveButton)
                // The outlined button.
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: 1.5
                    border.color: FixedColors.light(0.7)
                    Text {
                        id: archiveLabel
                        anchors.centerIn: parent
                        text: "Arhivă EPG"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Text {
            width: content.width
            text: "Back = înapoi la live"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: TvTheme.palette.textMuted
            font.pixelSize: 11
        }
    }
}
