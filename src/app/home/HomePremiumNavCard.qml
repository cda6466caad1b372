import QtQuick
import Tarvio.Ui
import Tarvio.Shell
import Tarvio.Home

// One destination card: its gradient and art, the icon, the title and an optional subtitle. It
// draws its own focus frame (the focusable's ring is off); outside TV mode a focused card grows a
// little over 220 ms.
Item {
    id: card
    // The destination (HomePremiumNavCardEntry's fields).
    property int kind: 0
    property string title
    property string icon: "liveTv"
    property color accent: FixedColors.cosmicBlue
    property color gradientStart: "black"
    property color gradientMiddle: "black"
    property color gradientEnd: "black"
    property string subtitle
    property int cardIndex: 0
    property real iconSize: 36
    property real fontSize: 18
    property bool tvNav: true
    property bool cinemaBackdrop: false
    property bool autofocus: false
    // The nav's key handler: answers whether it took the key.
    property var keyHandler: null
    signal tapped()
    readonly property alias focusable: focusable
    readonly property bool focused: focusable.activeFocus
    readonly property bool glow: tvNav && !cinemaBackdrop

    scale: !tvNav && focused ? 1.035 : 1
    Behavior on scale { enabled: !card.tvNav; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    // Glows and shadow under the frame.
    SoftShadow {
        readonly property real grow: reach()
        visible: card.focused || card.glow
        x: -grow; y: -grow
        width: card.width + 2 * grow; height: card.height + 2 * grow
        cornerRadius: 14
        blur: card.focused ? 22 : 14
        spread: card.focused ? 2 : 0
        color: AppTheme.withAlpha(card.accent, card.focused ? 0.55 : 0.18)
    }
    SoftShadow {
        readonly property real grow: reach()
        visible: !card.cinemaBackdrop && (card.focused || card.glow)
        x: -grow; y: -grow
        width: card.width + 2 * grow; height: card.height + 2 * grow
        cornerRadius: 14
        blur: 28
        color: AppTheme.withAlpha(FixedColors.cosmicBlue, card.focused ? 0.28 : 0.1)
    }

    TvFocusable {
        id: focusable
        objectName: "homeNav" + card.cardIndex
        anchors.fill: parent
        autofocus: card.autofocus
        focusedOverride: false
        playNavSound: false
        playSpatialSound: false
        onPressed: card.tapped()
        Keys.onPressed: (event) => {
            if (card.keyHandler && card.keyHandler(card.cardIndex, event)) event.accepted = true
        }

        // The face, clipped to its rounded corners.
        Rectangle {
            id: face
            objectName: "homeNavFace" + card.cardIndex
            anchors.fill: parent
            anchors.margins: 1
            radius: 13
            clip: true
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.gradientStart }
                GradientStop { position: 0.5; color: card.gradientMiddle }
                GradientStop { position: 1; color: card.gradientEnd }
            }
            HomeNavCardArt {
                anchors.fill: parent
                kind: card.kind
                accent: card.accent
            }
            Rectangle {
                visible: card.glow
                anchors.fill: parent
                radius: 13
                gradient: Gradient {
                    GradientStop { position: 0; color: FixedColors.light(0.22) }
                    GradientStop { position: 0.35; color: FixedColors.light(0.06) }
                    GradientStop { position: 1; color: FixedColors.light(0) }
                }
            }
            Rectangle {
                visible: card.glow
                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 13; rightMargin: 13 }
                height: 1.5
                color: FixedColors.light(0.3)
            }
            HomeNavIcon {
                objectName: "homeNavIcon" + card.cardIndex
                x: 12; y: 12
                width: card.iconSize; height: card.iconSize
                kind: card.icon
                color: FixedColors.light(0.95)
            }
            Column {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
                spacing: 2
                Text {
                    objectName: "homeNavTitle" + card.cardIndex
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: card.fontSize
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.15
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "homeNavSubtitle" + card.cardIndex
                    visible: text.length > 0
                    width: parent.width
                    text: card.subtitle
                    textFormat: Text.PlainText
                    color: AppTheme.withAlpha(card.accent, 0.95)
                    font.pixelSize: Math.round(0.62 * card.fontSize)
                    font.weight: Font.Bold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        // The frame.
        Rectangle {
            objectName: "homeNavFrame" + card.cardIndex
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: card.focused ? 2.5 : card.glow ? 1.5 : 1
            border.color: card.focused ? AppTheme.withAlpha(card.accent, 0.9)
                                       : card.glow ? AppTheme.withAlpha(FixedColors.cosmicBlue, 0.38) : AppTheme.withAlpha(card.accent, 0.28)
        }
    }
}
