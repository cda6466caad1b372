import QtQuick
import Tarvio.Frame
import Tarvio.Shell
import Tarvio.Ui

// The page of "/search": the field (focused when the page opens), a 2 px bar while searching,
// and the hint, the no-results text or the live, movie and series sections.
FocusScope {
    id: page
    // The program's services, for the view models made here.
    property ServiceScope services
    property GlobalSearchViewModel model: GlobalSearchViewModel { services: page.services }
    Component.onCompleted: Qt.callLater.call(null, field.forceActiveFocus)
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
        color: FixedColors.light(0.06)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? FixedColors.cosmicBlue : FixedColors.light(0.18)
        TvLineIcon { x: 14; anchors.verticalCenter: parent.verticalCenter; kind: "search"; size: 20; color: FixedColors.light(0.6) }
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
                const first = results.firstResult()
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
            color: FixedColors.light(0.35)
            font.pixelSize: 16
        }
    }
    Rectangle {
        objectName: "searchProgress"
        visible: page.model.loading
        anchors { left: fieldBox.left; right: fieldBox.right; top: fieldBox.bottom; topMargin: 4 }
        height: 2
        color: FixedColors.cosmicBlue
    }

    Text {
        objectName: "searchMessage"
        visible: page.model.view !== GlobalSearchViewModel.Results
        anchors.centerIn: parent
        text: page.model.message
        textFormat: Text.PlainText
        color: FixedColors.light(0.6)
        font.pixelSize: 16
    }

    ListView {
        id: results
        objectName: "searchResults"
        visible: page.model.view === GlobalSearchViewModel.Results
        anchors { left: parent.left; right: parent.right; top: fieldBox.bottom; bottom: parent.bottom; topMargin: 12; bottomMargin: 24 }
        clip: true
        model: page.model.rows
        keyNavigationEnabled: false
        function firstResult() {
            for (let i = 0; i < count; ++i) if (!page.model.rows.at(i).heading) return i
            return -1
        }
        function step(delta) {
            let i = currentIndex + delta
            while (i >= 0 && i < count && page.model.rows.at(i).heading) i += delta
            if (i >= 0 && i < count) currentIndex = i
            else if (delta < 0) field.forceActiveFocus()
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Down) { step(1); event.accepted = true }
            else if (event.key === Qt.Key_Up) { step(-1); event.accepted = true }
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                page.model.open(currentIndex)
                event.accepted = true
            }
        }
        delegate: Item {
            id: row
            required property bool heading
            required property string title
            required property string subtitle
            required property string number
            required property int index
            width: results.width
            height: row.heading ? 40 : 52
            readonly property bool focused: results.activeFocus && results.currentIndex === index
            Text {
                visible: row.heading
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: row.title
                textFormat: Text.PlainText
                color: FixedColors.headingGold
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Rectangle {
                visible: !row.heading
                anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 2; bottomMargin: 2 }
                radius: 8
                color: row.focused ? AppTheme.withAlpha(FixedColors.cosmicBlue, 0.18) : "transparent"
                border.width: row.focused ? 2 : 0
                border.color: FixedColors.cosmicBlue
                Text {
                    id: numberText
                    x: 12
                    width: 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.number
                    textFormat: Text.PlainText
                    color: FixedColors.light(0.6)
                    font.pixelSize: 14
                }
                Column {
                    anchors { left: numberText.right; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    Text { width: parent.width; text: row.title; textFormat: Text.PlainText; elide: Text.ElideRight; color: "white"; font.pixelSize: 15 }
                    Text { width: parent.width; text: row.subtitle; textFormat: Text.PlainText; elide: Text.ElideRight; color: FixedColors.light(0.55); font.pixelSize: 12 }
                }
            }
        }
    }
}
