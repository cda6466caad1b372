import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The channel picker while it is open: a bottom sheet on a narrow window, a dialog on a wide
// one. Up and Down move between the rows, OK chooses, Escape, Back or a tap outside dismisses.
FocusScope {
    id: view
    property SportHubChannelPicker picker: null
    readonly property bool shown: view.picker !== null && view.picker.open
    visible: view.shown
    z: 10
    onShownChanged: if (view.shown) focusTurn.restart()
    Timer { id: focusTurn; interval: 0; onTriggered: view.focusRow(0) }

    function focusRow(row) {
        rows.positionViewAtIndex(row, ListView.Contain)
        const item = rows.itemAtIndex(row)
        if (item) item.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.55)
        MouseArea { anchors.fill: parent; onClicked: view.picker.dismiss() }
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
            event.accepted = true
            view.picker.dismiss()
        }
    }

    SportsGradientItem {
        id: panel
        readonly property bool sheet: view.picker !== null && view.picker.sheet
        readonly property real contentHeight: head.implicitHeight + rows.contentHeight + 40
        width: panel.sheet ? view.width : Math.min(560, view.width - 96)
        height: panel.sheet ? Math.min(panel.contentHeight, view.height * 0.72 + head.implicitHeight + 40)
                            : Math.min(480, view.height - 144, panel.contentHeight)
        x: (view.width - panel.width) / 2
        y: panel.sheet ? view.height - panel.height : (view.height - panel.height) / 2
        radius: panel.sheet ? 20 : 16
        vertical: false
        from: FixedColors.sportTileTop
        to: FixedColors.sportTileBottom
        borderColor: panel.sheet ? AppTheme.withAlpha(FixedColors.sportBlue, 0.2) : FixedColors.light(0.12)
        borderWidth: 1
        MouseArea { anchors.fill: parent }

        Column {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            spacing: 6
            Rectangle {
                visible: panel.sheet
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 4; radius: 2
                color: FixedColors.light(0.24)
            }
            Text {
                objectName: "sportPickerTitle"
                text: view.picker ? view.picker.title : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.weight: Font.ExtraBold
            }
            Text {
                visible: panel.sheet
                width: parent.width
                text: view.picker ? view.picker.matchLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                color: TvTheme.palette.textSecondary
                font.pixelSize: 13
            }
            Text {
                visible: panel.sheet
                text: view.picker ? view.picker.countLine : ""
                textFormat: Text.PlainText
                color: FixedColors.sportBlue
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        ListView {
            id: rows
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 16 }
            clip: true
            spacing: 8
            keyNavigationEnabled: false
            model: view.picker ? view.picker.rows : null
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
                objectName: "sportPickerRow" + row.index
                x: 12
                width: rows.width - 24
                height: rowTile.implicitHeight
                focusedOverride: false
                SportHubChannelRecommendationTile {
                    id: rowTile
                    anchors.fill: parent
                    name: row.name
                    guideLine: row.guideLine
                    quality: row.quality
                    statusText: row.statusText
                    confirmed: row.confirmed
                    recommended: row.recommended
                    highlighted: row.index === 0
                    guideDetails: row.guideDetails
                    recommendedText: row.recommendedText
                    watchNowText: row.watchNowText
                    nowLabel: row.nowLabel
                    nextLabel: row.nextLabel
                    nextTitle: row.nextTitle
                }
                Keys.onPressed: (event) => {
                    const target = view.picker.key(row.index, event.key)
                    if (target >= 0) {
                        event.accepted = true
                        view.focusRow(target)
                    }
                }
                onPressed: view.picker.choose(row.index)
            }
        }
    }
}
