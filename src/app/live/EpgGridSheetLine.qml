import QtQuick
import Tarvio.Live
import Tarvio.Ui

// One line of the guide grid sheet: a day label, or a programme row (a focus stop) with its
// "Replay" button (a focus stop of its own) when it can be replayed.
Item {
    id: line
    required property int index
    required property bool dayLine
    required property string time
    required property string title
    required property string duration
    required property string description
    required property string details
    required property bool live
    required property bool replayable
    required property bool dimReplay
    property EpgGridSheetState sheet
    // Up or Down (delta -1 or 1) from this line; onButton: from its "Replay" button.
    signal stepRequested(int delta, bool onButton)

    function focusPart(onButton) {
        if (onButton && line.replayable) {
            replayButton.forceActiveFocus()
        } else {
            row.forceActiveFocus()
        }
    }

    height: line.dayLine ? 36 : Math.max(88, texts.implicitHeight + 20)

    Text {
        objectName: "epgGridDay" + line.index
        visible: line.dayLine
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        text: line.time
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: FixedColors.amber
    }

    TvFocusable {
        id: row
        objectName: "epgGridRow" + line.index
        visible: !line.dayLine
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        width: parent.width - (line.replayable ? replayButton.width + 8 : 0)
        subtleRing: true
        subtleRadius: 10
        ensureVisibleOnFocus: true
        onPressed: if (line.sheet) line.sheet.press(line.index)
        Keys.onUpPressed: line.stepRequested(-1, false)
        Keys.onDownPressed: line.stepRequested(1, false)
        Keys.onRightPressed: if (line.replayable) replayButton.forceActiveFocus()
        Rectangle {
            anchors.fill: parent
            radius: 10
            visible: line.live
            color: FixedColors.onAir
            opacity: 0.12
        }
        Text {
            id: timeText
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.top: parent.top
            anchors.topMargin: 12
            width: 64
            text: line.time
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 13
            color: line.live ? FixedColors.onAir : AppTheme.palette.textSecondary
        }
        Column {
            id: texts
            anchors.left: timeText.right
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.top: parent.top
            anchors.topMargin: 10
            spacing: 2
            Text {
                width: parent.width
                text: line.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: line.live ? Font.DemiBold : Font.Normal
                color: AppTheme.palette.textPrimary
            }
            Text {
                visible: text.length > 0
                text: line.duration
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: AppTheme.palette.textSecondary
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: line.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                color: AppTheme.palette.textSecondary
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: line.details
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                color: AppTheme.palette.textMuted
            }
        }
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: line.live ? liveChip.width : line.dimReplay ? 20 : 0
            height: 24
            Rectangle {
                id: liveChip
                objectName: "epgGridLive"
                visible: line.live
                width: liveText.implicitWidth + 16
                height: 24
                radius: 12
                color: FixedColors.onAir
                Text {
                    id: liveText
                    anchors.centerIn: parent
                    text: "LIVE"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: FixedColors.picture
                }
            }
            Text {
                visible: line.dimReplay
                anchors.centerIn: parent
                text: "⟲"
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: AppTheme.palette.textMuted
                opacity: 0.5
            }
        }
    }
    TvFocusable {
        id: replayButton
        objectName: "epgGridReplay" + line.index
        visible: line.replayable && !line.dayLine
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: replayText.implicitWidth + 24
        height: 36
        subtleRing: true
        subtleRadius: 18
        ensureVisibleOnFocus: true
        onPressed: if (line.sheet) line.sheet.press(line.index)
        Keys.onUpPressed: line.stepRequested(-1, true)
        Keys.onDownPressed: line.stepRequested(1, true)
        Keys.onRightPressed: {}
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: FixedColors.amberAt(0.2)
            border.width: 1
            border.color: FixedColors.amber
        }
        Text {
            id: replayText
            anchors.centerIn: parent
            text: "⟲ Replay"
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: FixedColors.amber
        }
    }
}
