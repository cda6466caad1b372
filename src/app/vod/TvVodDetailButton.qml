import QtQuick
import Tarvio.Ui

// A large button of the movie page's stack: filled when primary, outlined otherwise, a white
// border while focused. Up and Down go to `arrowed` (key presses only: a held arrow moves once);
// OK activates it while it has an action.
TvFocusable {
    id: button
    property string label
    property string icon
    property bool primary: false
    property var action: null
    readonly property bool enabledAction: typeof action === "function"
    signal arrowed(bool down)

    implicitHeight: box.implicitHeight
    focusedOverride: false
    playNavSound: false
    playSpatialSound: false
    activeFocusOnTab: enabledAction
    onPressed: if (enabledAction) action.call(null)
    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down) return
        event.accepted = true
        if (!event.isAutoRepeat) button.arrowed(event.key === Qt.Key_Down)
    }
    // A button without an action gives its focus on.
    onActiveFocusChanged: if (activeFocus && !enabledAction) nextItemInFocusChain(true).forceActiveFocus()

    Rectangle {
        id: box
        objectName: "detailButtonBox"
        anchors.fill: parent
        implicitHeight: row.implicitHeight + 22
        radius: 12
        color: !button.primary ? "transparent"
             : button.focused ? AppTheme.palette.primaryRed
             : AppTheme.withAlpha(AppTheme.palette.primaryRed, 0.9)
        border.width: button.focused ? 2.5 : 1.2
        border.color: button.focused ? FixedColors.onPicture
                    : button.primary ? "transparent"
                    : AppTheme.withAlpha(AppTheme.palette.primaryRed, 0.65)
        Behavior on color { ColorAnimation { duration: 120 } }
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, box.width - 24)
            spacing: 8
            Text {
                id: glyph
                text: button.icon
                textFormat: Text.PlainText
                font.pixelSize: 21
                color: button.primary ? FixedColors.onPicture : AppTheme.palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "detailButtonLabel"
                width: Math.min(implicitWidth, box.width - 24 - glyph.width - 8)
                text: button.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: button.primary ? FixedColors.onPicture : AppTheme.palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
