import QtQuick
import QtQuick.Controls
import Tarvio.Ui
import Tarvio.Radio

// The list of countries or of genres beside (or above) their stations: OK chooses a row, Left
// goes to the shell's rail; the chosen row keeps the selected look.
FocusScope {
    id: panel
    property RadioScreenViewModel page
    property bool genres: false
    readonly property RadioBrowserViewModel browser: panel.page ? panel.page.browser : null
    readonly property color warm: panel.page ? panel.page.chips.ringColor : "transparent"
    property bool active: true

    // Focus on the row chosen last (the first when none).
    function focusCurrent() {
        if (rows.count === 0) return
        rows.currentIndex = Math.max(0, Math.min(rows.currentIndex, rows.count - 1))
        rows.positionViewAtIndex(rows.currentIndex, ListView.Contain)
        const row = rows.itemAtIndex(rows.currentIndex)
        if (row) row.forceActiveFocus()
    }

    ListView {
        id: rows
        objectName: panel.genres ? "radioGenres" : "radioCountries"
        anchors.fill: parent
        clip: true
        spacing: 4
        currentIndex: 0
        model: panel.active && panel.browser ? (panel.genres ? panel.browser.genres : panel.browser.countries) : null
        delegate: FocusScope {
            id: entry
            required property int index
            // A country row's roles are its name and flag, a genre row's its title and icon.
            required property var model
            readonly property bool selected: entry.model.selected === true
            readonly property string countLabel: entry.model.countLabel || ""
            readonly property string label: (panel.genres ? entry.model.title : entry.model.name) || ""
            readonly property string flag: panel.genres ? "" : (entry.model.flag || "")
            width: rows.width
            height: 56

            TvFocusable {
                id: row
                objectName: (panel.genres ? "radioGenre_" : "radioCountry_") + entry.index
                anchors.fill: parent
                focus: true
                subtleRing: true
                subtleRadius: 12
                focusColor: panel.warm
                onActiveFocusChanged: if (activeFocus) rows.currentIndex = entry.index
                onPressed: {
                    rows.currentIndex = entry.index
                    if (panel.genres) panel.browser.selectGenre(entry.index)
                    else panel.browser.selectCountry(entry.index)
                }
                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Left) return
                    event.accepted = true
                    panel.page.leftToRail()
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: entry.selected
                           ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.3)
                           : FixedColors.light(row.activeFocus ? 0.1 : 0.04)
                }
                Rectangle {
                    id: mark
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    // A flag is two letter tiles where the font has no flags.
                    width: panel.genres ? 32 : Math.max(32, flagText.implicitWidth)
                    height: 32
                    radius: 16
                    color: panel.genres
                           ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.18)
                           : "transparent"
                    Text {
                        id: flagText
                        anchors.centerIn: parent
                        visible: !panel.genres
                        text: entry.flag
                        textFormat: Text.PlainText
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 24
                    }
                    RadioBarIcon {
                        anchors.centerIn: parent
                        visible: panel.genres
                        width: 20
                        height: 20
                        kind: panel.genres ? (entry.model.icon || "") : ""
                        color: TvTheme.palette.textPrimary
                    }
                }
                Column {
                    anchors { left: mark.right; leftMargin: 10; right: trailing.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "radioNavTitle"
                        width: parent.width
                        text: TvDisplayName.line(entry.label)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 15
                        font.weight: entry.selected ? Font.DemiBold : Font.Normal
                    }
                    Text {
                        width: parent.width
                        visible: !panel.genres
                        text: entry.countLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: TvTheme.palette.textSecondary
                        font.pixelSize: 12
                    }
                }
                Text {
                    id: trailing
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    visible: panel.genres
                    width: panel.genres ? implicitWidth : 0
                    text: entry.countLabel
                    textFormat: Text.PlainText
                    color: TvTheme.palette.textMuted
                    font.pixelSize: 12
                }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: panel.browser !== null && panel.browser.loadingNav && rows.count === 0
        running: visible
    }
    Text {
        objectName: "radioNavEmpty"
        anchors.centerIn: parent
        visible: panel.browser !== null && !panel.browser.loadingNav && rows.count === 0
        text: panel.genres ? "Niciun gen găsit" : "Nicio țară găsită"
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }
}
