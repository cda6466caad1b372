import QtQuick
import Tarvio.Live
import Tarvio.Ui

// "Oprire replay?" over the whole player in catch-up. "Continuă redarea" takes the focus after
// the first frame; the keys the buttons leave over go to the question's own rules.
FocusScope {
    id: root
    property CatchupStopConfirmState question

    Keys.onPressed: (event) => event.accepted = root.question !== null
        && root.question.keyEvent(true, event.key, event.modifiers, event.isAutoRepeat)
    Keys.onReleased: (event) => event.accepted = root.question !== null
        && root.question.keyEvent(false, event.key, event.modifiers, event.isAutoRepeat)
    onVisibleChanged: if (visible) firstFocus.restart()
    Component.onCompleted: if (visible) firstFocus.restart()

    Timer {
        id: firstFocus
        interval: 0
        onTriggered: if (root.visible) continueButton.forceActiveFocus()
    }
    Connections {
        target: root.question
        function onFocusRequested(index) {
            if (index === CatchupStopConfirmState.StopButton) stopButton.forceActiveFocus()
            else continueButton.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.87)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "catchupStopCard"
        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        height: card.implicitHeight + 48
        radius: 16
        color: TvTheme.palette.backgroundElevated

        Column {
            id: card
            anchors.fill: parent
            anchors.margins: 24
            Text {
                objectName: "catchupStopTitle"
                width: card.width
                text: "Oprire replay?"
                textFormat: Text.PlainText
                color: TvTheme.palette.textPrimary
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Item { width: 1; height: 12 }
            Text {
                width: card.width
                text: "Opriți redarea înregistrării și reveniți la programul live?"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: TvTheme.palette.textSecondary
                font.pixelSize: 15
            }
            Item { width: 1; height: 20 }
            Row {
                anchors.right: parent.right
                spacing: 8
                TvFocusable {
                    id: continueButton
                    objectName: "catchupStopContinue"
                    width: continueLabel.implicitWidth + 32
                    height: 40
                    subtleRing: true
                    subtleRadius: 8
                    onFocusChange: (focused) => { if (focused && root.question) root.question.focusIndex = 0 }
                    onPressed: if (root.question) root.question.activate(CatchupStopConfirmState.ContinueButton)
                    // The text button.
                    Text {
                        id: continueLabel
                        anchors.centerIn: parent
                        text: "Continuă redarea"
                        textFormat: Text.PlainText
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
                TvFocusable {
                    id: stopButton
                    objectName: "catchupStopConfirm"
                    width: stopLabel.implicitWidth + 40
                    height: 40
                    subtleRing: true
                    subtleRadius: 8
                    onFocusChange: (focused) => { if (focused && root.question) root.question.focusIndex = 1 }
                    onPressed: if (root.question) root.question.activate(CatchupStopConfirmState.StopButton)
                    // The filled button.
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: TvTheme.palette.primaryRed
                        Text {
                            id: stopLabel
                            anchors.centerIn: parent
                            text: "Da, oprește"
                            textFormat: Text.PlainText
                            color: FixedColors.onPicture
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
