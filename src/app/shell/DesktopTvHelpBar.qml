import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The key hints at the top centre of every shell page: the menu button (it toggles the rail),
// the nine chips and the version chip, wrapped onto more lines where the page is narrow (14 px
// between chips, 4 px between lines). The chips ignore the pointer.
Rectangle {
    id: bar
    property DesktopTvHelpBarViewModel model: DesktopTvHelpBarViewModel {}
    signal menuClicked()
    width: Math.min(implicitWidth, parent ? parent.width - 32 : implicitWidth)
    // One line's width; the chips carry their 14 px gap at their right, the last one too.
    implicitWidth: oneLine + 24 - 14
    readonly property real oneLine: {
        let sum = 0
        for (let i = 0; i < content.children.length; ++i) sum += content.children[i].width
        return sum
    }
    height: content.height + 8
    radius: 12
    color: FixedColors.helpBarFill
    border.width: 1
    border.color: AppTheme.withAlpha(FixedColors.hintGold, 0.35)

    Flow {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12 - 14; topMargin: 4 }
        spacing: 0
        Item {
            width: menuButton.width + 14
            height: 26
        Rectangle {
            id: menuButton
            objectName: "helpMenuButton"
            width: menuRow.implicitWidth + 12
            height: 22
            radius: 6
            color: menuMouse.containsMouse ? AppTheme.withAlpha(FixedColors.hintGold, 0.2) : "transparent"
            Row {
                id: menuRow
                anchors.centerIn: parent
                spacing: 6
                Text { text: "\u2630"; color: FixedColors.hintGold; font.pixelSize: 13 }
                Text { text: bar.model.menuLabel; textFormat: Text.PlainText; color: FixedColors.hintGold; font.pixelSize: 12; font.bold: true }
            }
            MouseArea { id: menuMouse; anchors.fill: parent; hoverEnabled: true; onClicked: bar.menuClicked() }
        }
        }
        Item {
            width: 15
            height: 26
            Rectangle { width: 1; height: 22; color: FixedColors.light(0.15) }
        }
        Repeater {
            model: bar.model.chips
            Item {
                id: hint
                required property string key
                required property string meaning
                width: chip.implicitWidth + 14
                height: 26
            Row {
                id: chip
                spacing: 6
                height: 22
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: keyText.implicitWidth + 10
                    height: 18
                    radius: 4
                    color: AppTheme.withAlpha(FixedColors.hintGold, 0.14)
                    border.width: 1
                    border.color: AppTheme.withAlpha(FixedColors.hintGold, 0.4)
                    Text { id: keyText; anchors.centerIn: parent; text: hint.key; textFormat: Text.PlainText; color: FixedColors.hintGoldPale; font.pixelSize: 11 }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: hint.meaning; textFormat: Text.PlainText; color: FixedColors.light(0.55); font.pixelSize: 11 }
            }
            }
        }
        Item {
            visible: bar.model.version.length > 0
            width: visible ? versionChip.width + 14 : 0
            height: 26
        Rectangle {
            id: versionChip
            objectName: "helpVersion"
            width: versionText.implicitWidth + 12
            height: 18
            y: 2
            radius: 9
            color: AppTheme.withAlpha(FixedColors.versionGreen, 0.2)
            Text { id: versionText; anchors.centerIn: parent; text: bar.model.version; textFormat: Text.PlainText; color: FixedColors.versionGreenText; font.pixelSize: 11 }
        }
        }
    }
}
