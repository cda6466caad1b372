import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Radio

// The radio screen ("Word Radio"): the mode chips, the player bar, then the stations of the
// mode. OK on a row plays its station; the heart toggles the favourite.
FocusScope {
    id: screen
    // The program's services, for the view models made here.
    property ServiceScope services
    property RadioScreenViewModel model: RadioScreenViewModel { services: screen.services }
    readonly property RadioBrowserViewModel browser: screen.model.browser
    readonly property color warm: screen.model.chips.ringColor

    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }

    Column {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12 }
        spacing: 6
        Text {
            objectName: "radioTitle"
            text: screen.model.title
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        RadioModeChipsBar {
            objectName: "radioChips"
            width: parent.width
            focus: true
            model: screen.model.chips
        }
        RadioPlayerBar {
            objectName: "radioPlayerBar"
            width: parent.width
            services: screen.services
        }
        Text {
            objectName: "radioError"
            width: parent.width
            visible: screen.browser !== null && screen.browser.error.length > 0
            text: screen.browser ? screen.browser.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: FixedColors.errorText
            font.pixelSize: 13
        }
    }

    ListView {
        id: list
        objectName: "radioStations"
        anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 12 }
        clip: true
        spacing: 8
        model: screen.browser ? screen.browser.stations : null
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
                focusColor: screen.warm
                onPressed: screen.model.activate(entry.index)
                Rectangle {
                    objectName: "radioStationCard"
                    anchors.fill: parent
                    radius: 16
                    border.width: 2
                    color: entry.nowPlaying
                           ? Qt.rgba(TvTheme.palette.primaryRed.r, TvTheme.palette.primaryRed.g, TvTheme.palette.primaryRed.b, card.activeFocus ? 0.38 : 0.28)
                           : Qt.rgba(TvTheme.palette.surfaceCard.r, TvTheme.palette.surfaceCard.g, TvTheme.palette.surfaceCard.b, card.activeFocus ? 0.95 : 0.85)
                    border.color: card.activeFocus ? Qt.rgba(screen.warm.r, screen.warm.g, screen.warm.b, 0.9)
                                  : entry.nowPlaying ? Qt.rgba(TvTheme.palette.primaryRed.r, TvTheme.palette.primaryRed.g, TvTheme.palette.primaryRed.b, 0.75)
                                  : "transparent"
                    Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
                    Column {
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                        Text {
                            width: parent.width
                            text: entry.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: TvTheme.palette.textPrimary
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: entry.detail
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: TvTheme.palette.textSecondary
                            font.pixelSize: 12
                        }
                        Text {
                            objectName: "radioStationNow"
                            width: parent.width
                            visible: entry.nowTitle.length > 0
                            text: entry.nowTitle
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
                focusColor: screen.warm
                onPressed: screen.model.toggleFavorite(entry.index)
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

    Text {
        objectName: "radioEmpty"
        anchors.centerIn: list
        visible: list.count === 0 && screen.browser !== null && !screen.browser.loadingStations
        text: screen.model.emptyText
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }

    TvSnackBar {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        bar: screen.model.snack
    }
}
