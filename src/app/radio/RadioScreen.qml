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
    // Under the opaque full-screen view the page draws nothing; it shows again as the view
    // starts to close, so the focus comes back to a visible row.
    readonly property bool covered: fullscreen.open && fullscreen.opacity >= 1

    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }

    TvShellBackRegistration {
        back: function() { return screen.model.back() }
        leftEdge: function() { return false }
    }

    Column {
        id: head
        visible: !screen.covered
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
            id: chips
            objectName: "radioChips"
            width: parent.width
            focus: true
            model: screen.model.chips
        }
        Item {
            id: searchRow
            width: parent.width
            height: Math.max(searchField.height, bar.height)
            TvDeferredTextField {
                id: searchField
                objectName: "radioSearch"
                width: 200
                height: 56
                anchors.verticalCenter: parent.verticalCenter
                controller: screen.model.search
                hintText: screen.model.searchPlaceholder
                startInset: 34
                endInset: clearSearch.visible ? 36 : 12
                onChanged: (text) => screen.model.searchEdited(text)
                onSubmitted: (text) => screen.model.searchEdited(text)
                TvLineIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "search"
                    size: 16
                    color: TvTheme.palette.textSecondary
                }
                // For a pointer only: the remote empties the field in its editor.
                MouseArea {
                    id: clearSearch
                    objectName: "radioSearchClear"
                    anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                    width: 28
                    height: 28
                    visible: screen.browser !== null && screen.browser.query.length > 0
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.model.clearSearch()
                    TvLineIcon {
                        anchors.centerIn: parent
                        kind: "close"
                        size: 16
                        color: TvTheme.palette.textSecondary
                    }
                }
            }
            RadioPlayerBar {
                id: bar
                objectName: "radioPlayerBar"
                anchors { left: searchField.right; leftMargin: 8; right: parent.right }
                services: screen.services
            }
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

    Item {
        id: content
        objectName: "radioContent"
        visible: !screen.covered
        anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 12 }
        readonly property bool split: screen.browser !== null
                                      && (screen.browser.mode === RadioBrowserViewModel.Countries
                                          || screen.browser.mode === RadioBrowserViewModel.Genres)
        RadioStationList {
            id: list
            anchors.fill: parent
            visible: !content.split
            active: !content.split
            page: screen.model
        }
        RadioSplitView {
            anchors.fill: parent
            visible: content.split
            page: screen.model
            wide: screen.width >= 720
        }
    }

    Text {
        objectName: "radioEmpty"
        anchors.centerIn: content
        visible: !content.split && list.count === 0 && screen.browser !== null && !screen.browser.loadingStations
        text: screen.model.emptyText
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }

    // The full-screen view over the whole window, faded in and out; closed, the focus comes
    // back to where it was on the page.
    property RadioFullscreenOverlay overlay: null
    Loader {
        id: fullscreen
        objectName: "radioFullscreen"
        readonly property bool open: screen.model.fullscreenOpen
        // Made on opening, gone once faded out.
        property bool shown: false
        parent: screen.Window.window ? screen.Window.window.contentItem : screen
        anchors.fill: parent
        z: 1000
        active: fullscreen.shown
        opacity: fullscreen.open ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: fullscreen.open ? 220 : 180 } }
        onOpenChanged: {
            if (fullscreen.open) {
                fullscreen.shown = true
            } else {
                screen.forceActiveFocus()
                unload.restart()
            }
        }
        // Once faded out (180 ms).
        Timer {
            id: unload
            interval: 200
            onTriggered: if (!fullscreen.open) fullscreen.shown = false
        }
        sourceComponent: RadioFullscreenOverlay {
            id: shownOverlay
            services: screen.services
            page: screen.model
            Component.onCompleted: screen.overlay = shownOverlay
            Component.onDestruction: if (screen.overlay === shownOverlay) screen.overlay = null
        }
    }
    Connections {
        target: bar.viewModel
        function onFullscreenRequested() { screen.model.openFullscreen() }
    }

    RadioSortPicker {
        // Over the full-screen view while it is up (its options open the picker).
        parent: screen.overlay !== null && screen.model.fullscreenOpen ? screen.overlay : screen
        anchors.fill: parent
        z: 10
        page: screen.model
        onClosed: {
            if (screen.overlay !== null && screen.model.fullscreenOpen) screen.overlay.focusOptions()
            else chips.focusChip(screen.model.chips.sortIndex)
        }
    }

    TvSnackBar {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        bar: screen.model.snack
    }
}
