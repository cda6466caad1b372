import QtQuick
import Tarvio.Ui
import Tarvio.Shell

// The rail's promotion card under the brand header (extended rail, no cinema chrome): an
// eyebrow and a title on a violet-to-magenta card. It takes neither focus nor the pointer.
Item {
    id: slot
    implicitHeight: 42 + 8

    SoftShadow {
        readonly property real grow: reach()
        x: card.x - grow; y: card.y - grow + 4
        width: card.width + 2 * grow
        height: card.height + 2 * grow
        cornerRadius: 12
        blur: 12
        color: AppTheme.withAlpha(AppTheme.palette.primaryRed, 0.25)
    }
    Rectangle {
        id: card
        objectName: "promoCard"
        x: 10
        y: 8
        width: slot.width - 20
        height: 42
        radius: 12
        clip: true
        border.width: 1
        border.color: AppTheme.withAlpha(FixedColors.cosmicBlue, 0.22)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.withAlpha(FixedColors.cosmicViolet, 0.55) }
            GradientStop { position: 0.5; color: AppTheme.withAlpha(AppTheme.palette.primaryRed, 0.42) }
            GradientStop { position: 1; color: AppTheme.withAlpha(FixedColors.cosmicMagenta, 0.38) }
        }
        // A large faint megaphone over the top-right corner.
        Canvas {
            width: 52; height: 52
            x: parent.width - 38; y: -12
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = FixedColors.light(0.06)
                ctx.beginPath()
                ctx.moveTo(8, 20); ctx.lineTo(20, 20); ctx.lineTo(40, 8); ctx.lineTo(40, 44)
                ctx.lineTo(20, 32); ctx.lineTo(8, 32); ctx.closePath(); ctx.fill()
                ctx.fillRect(14, 32, 6, 12)
            }
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "promoEyebrow"
                text: AppStrings.sidebarPromoEyebrow
                textFormat: Text.PlainText
                color: FixedColors.light(0.5)
                font.pixelSize: 7
                font.bold: true
                font.letterSpacing: 1.2
            }
            Text {
                objectName: "promoTitle"
                width: parent.width
                text: AppStrings.sidebarPromoTitle
                textFormat: Text.PlainText
                color: FixedColors.light(0.9)
                font.pixelSize: 10
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
