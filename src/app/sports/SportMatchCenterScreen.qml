import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The open match over the tab: status and competition, the clubs and the score, the round, and
// the channels that carry it (the first focused once the rows are made), or "on TV soon".
// Escape closes it.
FocusScope {
    id: center
    property ServiceScope services
    property SportMatchCenterViewModel model: SportMatchCenterViewModel { services: center.services }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) {
            event.accepted = true
            center.model.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.withAlpha(center.model.accent, 0.28) }
            GradientStop { position: 1; color: TvTheme.palette.backgroundDark }
        }
    }
    function focusFirstRow() {
        if (channelList.count === 0) return
        channelList.forceLayout()
        if (!channelList.itemAtIndex(0)) channelList.positionViewAtIndex(0, ListView.Beginning)
        const first = channelList.itemAtIndex(0)
        if (first) first.forceActiveFocus()
    }
    // A turn later: the overlay is in the window by then, and its rows are made.
    Timer {
        id: firstRowTurn
        interval: 0
        onTriggered: {
            if (!center.activeFocus) center.forceActiveFocus()
            center.focusFirstRow()
        }
    }
    Connections {
        target: center.model.channels
        function onCountChanged() { firstRowTurn.restart() }
    }
    Component.onCompleted: firstRowTurn.restart()

    Column {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
        spacing: 12
        Item {
            width: parent.width
            height: status.height
            SportsMatchStatusBadge {
                id: status
                text: center.model.statusText
                background: center.model.statusBackground
                textColor: center.model.statusColor
            }
            Text {
                anchors { left: status.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                horizontalAlignment: Text.AlignRight
                text: TvDisplayName.line(center.model.league)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: FixedColors.light(0.7)
                font.pixelSize: 13
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24
            Column {
                width: 160
                spacing: 6
                SportsNetworkBadge {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 64; decodeSize: 128
                    address: center.model.homeBadge; name: center.model.homeTeam; accent: center.model.accent
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: TvDisplayName.line(center.model.homeTeam)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                    color: "white"; font.pixelSize: 16; font.weight: Font.Bold
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "sportMcScore"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: center.model.score
                    textFormat: Text.PlainText
                    color: "white"; font.pixelSize: 38; font.weight: Font.Black
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: center.model.minute.length > 0
                    text: center.model.minute
                    textFormat: Text.PlainText
                    color: FixedColors.liveGreen; font.pixelSize: 14; font.weight: Font.Bold
                }
            }
            Column {
                width: 160
                spacing: 6
                SportsNetworkBadge {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 64; decodeSize: 128
                    address: center.model.awayBadge; name: center.model.awayTeam; accent: center.model.accent
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: TvDisplayName.line(center.model.awayTeam)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                    color: "white"; font.pixelSize: 16; font.weight: Font.Bold
                }
            }
        }
        Text {
            width: parent.width
            visible: center.model.contextLine.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: center.model.contextLine
            textFormat: Text.PlainText
            color: FixedColors.light(0.45); font.pixelSize: 12
        }
        Rectangle { width: parent.width; height: 1; color: FixedColors.light(0.12) }
        Text {
            visible: !center.model.soon
            text: center.model.watchTitle
            textFormat: Text.PlainText
            color: "white"; font.pixelSize: 17; font.weight: Font.ExtraBold
        }
        Text {
            visible: !center.model.soon
            text: center.model.countLine
            textFormat: Text.PlainText
            color: FixedColors.sportBlue; font.pixelSize: 12; font.weight: Font.DemiBold
        }
    }
    Text {
        objectName: "sportMcSoon"
        visible: center.model.soon
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: parent.bottom }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: center.model.soonText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }
    ListView {
        id: channelList
        visible: !center.model.soon
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: parent.bottom; margins: 20 }
        clip: true
        spacing: 8
        keyNavigationEnabled: false
        model: center.model.channels
        delegate: TvFocusable {
            id: row
            required property int index
            required property string name
            required property string guideLine
            required property string quality
            required property string statusText
            required property bool confirmed
            required property bool recommended
            required property bool guideDetails
            required property string recommendedText
            required property string watchNowText
            required property string nowLabel
            required property string nextLabel
            required property string nextTitle
            objectName: "sportMcChannel" + row.index
            // Room for the focused row's growth inside the clipped list.
            x: 12
            width: channelList.width - 24
            height: rowTile.implicitHeight
            focusedOverride: false
            ensureVisibleOnFocus: true
            SportHubChannelRecommendationTile {
                id: rowTile
                anchors.fill: parent
                name: row.name
                guideLine: row.guideLine
                quality: row.quality
                statusText: row.statusText
                confirmed: row.confirmed
                recommended: row.recommended
                highlighted: row.activeFocus
                guideDetails: row.guideDetails
                recommendedText: row.recommendedText
                watchNowText: row.watchNowText
                nowLabel: row.nowLabel
                nextLabel: row.nextLabel
                nextTitle: row.nextTitle
            }
            Keys.onPressed: (event) => {
                const target = center.model.key(row.index, event.key)
                if (target >= 0) {
                    event.accepted = true
                    channelList.positionViewAtIndex(target, ListView.Contain)
                    const item = channelList.itemAtIndex(target)
                    if (item) item.forceActiveFocus()
                }
            }
            onPressed: center.model.launch(row.index)
        }
    }
}
