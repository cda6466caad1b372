import QtQuick

// The modal audio track sheet of a player: a header (title and subtitle) and the one track row
// the player offers, marked chosen with a green check. OK on the row closes the sheet, and so
// do Back, Escape and a tap beside the panel; focus then goes back to where it was before open().
// The texts come from the caller's string catalogue, the colours from its theme (this module
// sits below the theme's).
FocusScope {
    id: sheet

    property string title
    property string subtitle
    property string defaultTrackLabel
    property color scrimColor
    property color panelColor
    property color textColor
    property color secondaryTextColor
    property color rowColor
    property color focusedRowColor
    property color checkColor

    signal closed()

    property Item _returnFocus: null

    function open() {
        _returnFocus = Window.activeFocusItem
        visible = true
        defaultRow.forceActiveFocus()
    }

    function close() {
        if (!visible)
            return
        visible = false
        if (_returnFocus)
            _returnFocus.forceActiveFocus()
        _returnFocus = null
        closed()
    }

    anchors.fill: parent
    visible: false
    z: 1000

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            sheet.close()
        }
        // Modal: no other key reaches the screen beneath while the sheet is open.
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: sheet.scrimColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: sheet.close()
    }

    Rectangle {
        id: panel
        objectName: "audioTracksPanel"
        // Rounded at the top only: the bottom corners sit below the edge.
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -radius
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 720)
        height: column.implicitHeight + 48 + radius
        radius: 20
        color: sheet.panelColor

        // The panel itself is no tap target for closing.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Text {
                objectName: "audioTracksTitle"
                width: parent.width
                text: sheet.title
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 22
                font.bold: true
            }

            Text {
                objectName: "audioTracksSubtitle"
                width: parent.width
                text: sheet.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: sheet.secondaryTextColor
                font.pixelSize: 15
            }

            Rectangle {
                id: defaultRow
                objectName: "audioTracksDefaultRow"
                width: parent.width
                height: 56
                radius: 12
                color: activeFocus ? sheet.focusedRowColor : sheet.rowColor
                border.width: activeFocus ? 2 : 0
                border.color: sheet.textColor
                focus: true

                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                            || event.key === Qt.Key_Select || event.key === Qt.Key_Space) {
                        event.accepted = true
                        sheet.close()
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.close()
                }

                // The check: a short and a long stroke.
                Item {
                    id: check
                    objectName: "audioTracksCheck"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24

                    Rectangle {
                        x: 3
                        y: 12
                        width: 9
                        height: 4
                        radius: 2
                        rotation: 45
                        transformOrigin: Item.Left
                        color: sheet.checkColor
                    }
                    Rectangle {
                        x: 8
                        y: 18
                        width: 17
                        height: 4
                        radius: 2
                        rotation: -50
                        transformOrigin: Item.Left
                        color: sheet.checkColor
                    }
                }

                Text {
                    anchors.left: check.right
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.defaultTrackLabel
                    textFormat: Text.PlainText
                    color: sheet.textColor
                    font.pixelSize: 17
                }
            }
        }
    }
}
