import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The station rows of the browse list: OK plays a row's station, the heart beside it toggles
// the favourite, Left steps to the list beside it or to the shell's rail.
ListView {
    id: list
    objectName: "radioStations"
    // The screen's view model; the list shows its browser's visible stations.
    property RadioScreenViewModel page
    readonly property color warm: list.page ? list.page.chips.ringColor : "transparent"
    // Off screen the list holds no rows.
    property bool active: true
    clip: true
    spacing: 8
    model: list.active && list.page && list.page.browser ? list.page.browser.stations : null
    delegate: Item {
        id: entry
        required property int index
        required property string title
        required property string detail
        required property string nowTitle
        required property bool nowPlaying
        required property bool favorite
        width: list.width
        height: 76

        TvFocusable {
            id: card
            objectName: "radioStation_" + entry.index
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: heart.left; rightMargin: 4 }
            focusColor: list.warm
            onPressed: list.page.activate(entry.index)
            Keys.onPressed: (event) => {
                if (event.key !== Qt.Key_Left) return
                event.accepted = true
                list.page.leftFromStation(card)
            }
            Rectangle {
                objectName: "radioStationCard"
                anchors.fill: parent
                radius: 16
                border.width: 2
                color: entry.nowPlaying
                       ? AppTheme.withAlpha(TvTheme.palette.primaryRed, card.activeFocus ? 0.38 : 0.28)
                       : AppTheme.withAlpha(TvTheme.palette.surfaceCard, card.activeFocus ? 0.95 : 0.85)
                border.color: card.activeFocus ? AppTheme.withAlpha(list.warm, 0.9)
                              : entry.nowPlaying ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.75)
                              : "transparent"
                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
                Column {
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                    Text {
                        width: parent.width
                        text: TvDisplayName.line(entry.title)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: TvDisplayName.line(entry.detail)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: TvTheme.palette.textSecondary
                        font.pixelSize: 12
                    }
                    Text {
                        objectName: "radioStationNow"
                        width: parent.width
                        visible: entry.nowTitle.length > 0
                        text: TvDisplayName.line(entry.nowTitle)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 12
                        font.italic: true
                    }
                }
            }
        }
        TvFocusable {
            id: heart
            objectName: "radioHeart_" + entry.index
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 40
            height: 40
            subtleRing: true
            subtleRadius: 24
            focusColor: list.warm
            onPressed: list.page.toggleFavorite(entry.index)
            Text {
                anchors.centerIn: parent
                text: entry.favorite ? "♥" : "♡"
                textFormat: Text.PlainText
                color: entry.favorite ? TvTheme.palette.primaryRed : TvTheme.palette.textSecondary
                font.pixelSize: 22
            }
        }
    }
}
