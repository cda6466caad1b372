import QtQuick
import QtQuick.Controls
import Tarvio.Ui
import Tarvio.Radio

// Countries and genres: the list and the chosen entry's stations side by side (wide), else the
// list alone until an entry is chosen, then a back tile above its stations.
FocusScope {
    id: split
    property RadioScreenViewModel page
    property bool wide: true
    readonly property RadioBrowserViewModel browser: split.page ? split.page.browser : null
    readonly property bool genres: split.browser !== null && split.browser.mode === RadioBrowserViewModel.Genres
    readonly property bool chosen: split.browser !== null && (split.genres ? split.browser.hasGenre : split.browser.hasCountry)

    // A choice made or cleared: focus where the row it came from went (the list, or the tile
    // of a narrow screen).
    onChosenChanged: {
        if (!split.visible || !split.activeFocus) return
        if (split.chosen && !split.wide) tile.focusTile()
        else if (!split.chosen && !panel.activeFocus) panel.focusCurrent()
    }
    Connections {
        target: split.page
        function onListFocusRequested() { if (split.visible) panel.focusCurrent() }
    }

    RadioNavPanel {
        id: panel
        objectName: "radioNavPanel"
        x: 0
        width: split.wide ? 280 : split.width
        height: split.height
        visible: split.wide || !split.chosen
        active: split.visible
        page: split.page
        genres: split.genres
    }
    Rectangle {
        visible: split.wide
        x: 280
        width: 1
        height: split.height
        color: TvTheme.palette.divider
    }
    Item {
        id: side
        x: split.wide ? 281 + 8 : 0
        width: split.width - x
        height: split.height
        visible: split.wide || split.chosen

        RadioNavBackTile {
            id: tile
            width: side.width
            height: 52
            visible: !split.wide && split.chosen
            page: split.page
            mark: split.browser ? split.browser.selectionFlag : ""
            icon: split.genres && split.browser ? split.browser.selectionIcon : ""
            title: split.browser ? split.browser.selectionTitle : ""
        }
        Item {
            id: stationsArea
            anchors { fill: parent; topMargin: tile.visible ? tile.height + 8 : 0 }
            Text {
                objectName: "radioSplitHint"
                anchors.centerIn: parent
                visible: !split.chosen
                text: split.genres ? "Selectați un gen" : "Selectați o țară"
                textFormat: Text.PlainText
                color: TvTheme.palette.textSecondary
                font.pixelSize: 15
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: split.chosen && split.browser.loadingStations
                running: visible
            }
            RadioStationList {
                anchors.fill: parent
                visible: split.chosen && !split.browser.loadingStations
                active: split.visible && split.chosen
                page: split.page
            }
        }
    }
}
