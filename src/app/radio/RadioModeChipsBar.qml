import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The radio's strip of mode chips, then "Sort" and "Reîncarcă". Left and Right walk it (a step
// onto a mode chip chooses it); the strip only reports what was chosen.
FocusScope {
    id: strip
    property RadioModeChipsBarViewModel model: RadioModeChipsBarViewModel {}
    readonly property color warm: strip.model.ringColor

    implicitHeight: 44
    height: 44

    function focusChip(index) {
        const chip = chips.itemAt(index)
        if (chip) chip.forceActiveFocus()
    }

    function reveal(slot) {
        if (flick.width <= 0) return
        let x = flick.contentX
        if (slot.x < x) x = slot.x
        else if (slot.x + slot.width > x + flick.width) x = slot.x + slot.width - flick.width
        flick.contentX = Math.max(0, Math.min(x, flick.contentWidth - flick.width))
    }

    Flickable {
        id: flick
        anchors { fill: parent; leftMargin: 6; rightMargin: 6; topMargin: 4; bottomMargin: 4 }
        contentWidth: row.width + 10
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true

        Row {
            id: row
            height: flick.height
            Repeater {
                id: chips
                model: strip.model.chips
                delegate: Item {
                    id: slot
                    required property int index
                    required property string label
                    required property string focusLabel
                    required property string icon
                    required property bool selected
                    width: chip.width + 2
                    height: 36
                    function forceActiveFocus() { chip.forceActiveFocus() }

                    TvFocusable {
                        id: chip
                        objectName: slot.focusLabel
                        x: 1
                        anchors.verticalCenter: parent.verticalCenter
                        width: box.width
                        height: 28
                        autofocus: slot.index === strip.model.autofocusIndex
                        // Scrolled here: the strip's own view, once it has its width.
                        ensureVisibleOnFocus: false
                        onActiveFocusChanged: if (activeFocus) strip.reveal(slot)
                        playNavSound: false
                        focusColor: "transparent"
                        onPressed: strip.model.press(slot.index)
                        Keys.onPressed: (event) => {
                            const target = strip.model.key(slot.index, event.key, event.isAutoRepeat)
                            if (target === -1) return
                            event.accepted = true
                            if (target >= 0) strip.focusChip(target)
                        }

                        Rectangle {
                            id: box
                            readonly property bool lit: chip.activeFocus
                            width: content.implicitWidth + 12
                            height: 28
                            radius: 16
                            border.width: 1.2
                            color: slot.selected
                                   ? AppTheme.withAlpha(TvTheme.palette.primaryRed, box.lit ? 0.6 : 0.4)
                                   : FixedColors.light(box.lit ? 0.14 : 0.06)
                            border.color: box.lit ? AppTheme.withAlpha(strip.warm, 0.95)
                                          : slot.selected ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.95)
                                          : FixedColors.light(0.22)
                            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
                            Rectangle {
                                // The glow of the focused chip.
                                anchors { fill: parent; margins: -3 }
                                z: -1
                                radius: 19
                                visible: box.lit
                                color: "transparent"
                                border.width: 3
                                border.color: AppTheme.withAlpha(strip.warm, 0.4)
                            }
                            Row {
                                id: content
                                anchors.centerIn: parent
                                spacing: 3
                                RadioBarIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 13
                                    height: 13
                                    kind: slot.icon
                                    color: label.color
                                }
                                Text {
                                    id: label
                                    objectName: "radioChipLabel"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: slot.label
                                    textFormat: Text.PlainText
                                    color: box.lit || slot.selected ? TvTheme.palette.textPrimary : TvTheme.palette.textSecondary
                                    font.pixelSize: 11
                                    font.weight: box.lit || slot.selected ? Font.ExtraBold : Font.Medium
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
