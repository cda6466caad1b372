import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The page of "/search": the field (focused when the page opens), a 2 px bar while searching,
// and the hint, the no-results text or the live, movie and series sections.
FocusScope {
    id: page
    property GlobalSearchViewModel model: GlobalSearchViewModel {}
    // The sections flattened: a heading row before each section's rows.
    readonly property var rows: {
        const out = []
        const sections = page.model.sections
        for (let s = 0; s < sections.length; ++s) {
            out.push({ heading: true, title: sections[s].title, kind: sections[s].kind, index: -1 })
            for (let r = 0; r < sections[s].rows.length; ++r) {
                const row = sections[s].rows[r]
                out.push({ heading: false, title: row.title, subtitle: row.subtitle, number: row.number,
                           kind: sections[s].kind, index: r })
            }
        }
        return out
    }

    Component.onCompleted: Qt.callLater(field.forceActiveFocus)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape && page.model.back()) event.accepted = true
    }

    Text {
        id: heading
        x: 16
        y: 12
        text: page.model.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 22
        font.bold: true
    }

    Rectangle {
        id: fieldBox
        anchors { left: parent.left; right: parent.right; top: heading.bottom; margins: 16 }
        height: 48
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? "#5ec8ff" : Qt.rgba(1, 1, 1, 0.18)
        TvLineIcon { x: 14; anchors.verticalCenter: parent.verticalCenter; kind: "search"; size: 20; color: Qt.rgba(1, 1, 1, 0.6) }
        TextInput {
            id: field
            objectName: "globalSearchField"
            anchors { left: parent.left; leftMargin: 44; right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            color: "white"
            font.pixelSize: 16
            clip: true
            text: page.model.text
            onTextEdited: page.model.text = text
            Keys.onDownPressed: (event) => {
                const first = page.rows.findIndex(r => !r.heading)
                if (first >= 0) { results.currentIndex = first; results.forceActiveFocus() }
                event.accepted = true
            }
        }
        Text {
            anchors.fill: field
            verticalAlignment: Text.AlignVCenter
            visible: field.text.length === 0
            text: page.model.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.35)
            font.pixelSize: 16
        }
    }
    Rectangle {
        objectName: "searchProgress"
        visible: page.model.loading
        anchors { left: fieldBox.left; right: fieldBox.right; top: fieldBox.bottom; topMargin: 4 }
        height: 2
        color: "#5ec8ff"
    }

    Text {
        objectName: "searchMessage"
        visible: page.model.view !== "results"
        anchors.centerIn: parent
        text: page.model.message
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 16
    }

    ListView {
        id: results
        objectName: "searchResults"
        visible: page.model.view === "results"
        anchors { left: parent.left; right: parent.right; top: fieldBox.bottom; bottom: parent.bottom; topMargin: 12; bottomMargin: 24 }
        clip: true
        model: page.rows
        keyNavigationEnabled: false
        function step(delta) {
            let i = currentIndex + delta
            while (i >= 0 && i < count && page.rows[i].heading) i += delta
            if (i >= 0 && i < count) currentIndex = i
            else if (delta < 0) field.forceActiveFocus()
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Down) { step(1); event.accepted = true }
            else if (event.key === Qt.Key_Up) { step(-1); event.accepted = true }
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                const row = page.rows[currentIndex]
                page.model.open(row.kind, row.index)
                event.accepted = true
            }
        }
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            width: results.width
            height: modelData.heading ? 40 : 52
            readonly property bool focused: results.activeFocus && results.currentIndex === index
            Text {
                visible: row.modelData.heading
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: row.modelData.title
                textFormat: Text.PlainText
                color: "#e8b04b"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Rectangle {
                visible: !row.modelData.heading
                anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 2; bottomMargin: 2 }
                radius: 8
                color: row.focused ? Qt.rgba(0.37, 0.78, 1, 0.18) : "transparent"
                border.width: row.focused ? 2 : 0
                border.color: "#5ec8ff"
                Text {
                    id: number
                    x: 12
                    width: 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.number || ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 14
                }
                Column {
                    anchors { left: number.right; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    Text { width: parent.width; text: row.modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; color: "white"; font.pixelSize: 15 }
                    Text { width: parent.width; text: row.modelData.subtitle || ""; textFormat: Text.PlainText; elide: Text.ElideRight; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
                }
            }
        }
    }
}
