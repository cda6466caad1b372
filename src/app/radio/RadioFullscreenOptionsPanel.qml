import QtQuick
import QtQuick.Controls
import Tarvio.Ui
import Tarvio.Radio

// The full-screen view's options ("Opțiuni") at its right edge over a dimmed page: the mode,
// codec and bitrate chips, Sort and Reload, and the drill-down list; Back, the close button or
// a click on the dimmed page closes it.
FocusScope {
    id: panel
    property RadioFullscreenOptionsViewModel model
    property color warm: "transparent"
    property color headingColor: "transparent"
    property color fill: "transparent"
    signal closeRequested()

    TvFocusTraversal.modal: true

    function focusFirst() {
        const chip = modes.itemAt(0)
        if (chip) chip.forceActiveFocus()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
            event.accepted = true
            panel.closeRequested()
        }
    }

    Rectangle {
        objectName: "radioFsScrim"
        anchors.fill: parent
        color: FixedColors.shade(0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: panel.closeRequested()
        }
    }

    Rectangle {
        id: sheet
        objectName: "radio_fs_options"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: 24; rightMargin: 24; bottomMargin: 24 }
        width: Math.min(panel.width * 0.42, 420)
        radius: 22
        color: panel.fill
        border.width: 1
        border.color: AppTheme.withAlpha(panel.warm, 0.25)
        MouseArea { anchors.fill: parent }

        Column {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 18; rightMargin: 14; topMargin: 18 }
            spacing: 6
            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, close.height)
                Text {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Opțiuni"
                    textFormat: Text.PlainText
                    color: FixedColors.onPicture
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                RadioBarButton {
                    id: close
                    objectName: "radioFsOptionsClose"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    icon: "close"
                    iconSize: 20
                    ringColor: panel.warm
                    action: () => panel.closeRequested()
                }
            }
            Item { width: 1; height: 2 }
            Text {
                text: "Mod"
                textFormat: Text.PlainText
                color: panel.headingColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    id: modes
                    model: panel.model ? panel.model.modes : null
                    delegate: RadioOptionChip {
                        required property int index
                        required label
                        required selected
                        objectName: "radioFsMode_" + index
                        warm: panel.warm
                        action: () => panel.model.chooseMode(index)
                    }
                }
                RadioOptionChip {
                    objectName: "radioFsSort"
                    label: "Sort"
                    icon: "sort"
                    warm: panel.warm
                    action: () => panel.model.openSort()
                }
                RadioOptionChip {
                    objectName: "radioFsReload"
                    label: "Reload"
                    icon: "refresh"
                    warm: panel.warm
                    action: () => panel.model.refresh()
                }
            }
            Item { width: 1; height: 4 }
            Text {
                text: "Codec"
                textFormat: Text.PlainText
                color: panel.headingColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: panel.model ? panel.model.codecs : null
                    delegate: RadioOptionChip {
                        required property int index
                        required label
                        required selected
                        objectName: "radioFsCodec_" + index
                        warm: panel.warm
                        action: () => panel.model.chooseCodec(index)
                    }
                }
            }
            Item { width: 1; height: 4 }
            Text {
                text: "Bitrate"
                textFormat: Text.PlainText
                color: panel.headingColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: panel.model ? panel.model.bitrates : null
                    delegate: RadioOptionChip {
                        required property int index
                        required label
                        required selected
                        objectName: "radioFsBitrate_" + index
                        warm: panel.warm
                        action: () => panel.model.chooseBitrate(index)
                    }
                }
            }
            Item { width: 1; height: 6 }
            RadioOptionChip {
                objectName: "radioFsDrillBack"
                visible: panel.model !== null && panel.model.backChip.length > 0
                label: panel.model ? panel.model.backChip : ""
                warm: panel.warm
                action: () => panel.model.drillBack()
            }
        }

        ListView {
            id: rows
            objectName: "radioFsRows"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: footer.top; leftMargin: 18; rightMargin: 14; topMargin: 6; bottomMargin: 6 }
            clip: true
            visible: panel.model !== null && !panel.model.loading
            model: panel.model ? panel.model.rows : null
            reuseItems: true
            delegate: TvFocusable {
                id: row
                required property int index
                required property string leading
                required property string icon
                required property string title
                required property string subtitle
                objectName: "radioFsRow_" + index
                width: ListView.view.width
                height: 48
                subtleRing: true
                subtleRadius: 12
                focusColor: panel.warm
                playNavSound: false
                onPressed: panel.model.activateRow(row.index)
                Text {
                    id: lead
                    anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
                    width: 32
                    horizontalAlignment: Text.AlignHCenter
                    text: row.leading
                    textFormat: Text.PlainText
                    color: FixedColors.light(0.7)
                    font.pixelSize: 18
                    RadioBarIcon {
                        anchors.centerIn: parent
                        visible: row.icon.length > 0
                        width: 20
                        height: 20
                        kind: row.icon
                        color: lead.color
                    }
                }
                Column {
                    anchors { left: lead.right; leftMargin: 8; right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        visible: row.subtitle.length > 0
                        text: row.subtitle
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.55)
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
        BusyIndicator {
            anchors.centerIn: rows
            width: 32
            height: 32
            visible: panel.model !== null && panel.model.loading
            running: visible
        }
        Text {
            id: footer
            objectName: "radioFsFooter"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 18; rightMargin: 14; bottomMargin: 18 }
            text: panel.model ? panel.model.footer : ""
            textFormat: Text.PlainText
            color: FixedColors.light(0.54)
            font.pixelSize: 12
        }
    }
}
