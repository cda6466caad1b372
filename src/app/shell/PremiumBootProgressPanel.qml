import QtQuick

// The splash's progress: the status line, a wavy gradient bar, the percentage and the four
// section badges that light up as the start-up passes their thresholds.
Column {
    id: panel
    property real progress: 0
    property real seconds: 0
    property string label: ""
    readonly property real clamped: Math.max(0, Math.min(1, progress))
    readonly property var sections: [
        { name: "auth", label: "Autentificare", glyph: "\u2714", colour: "#f5a623", loading: 0, done: 0.20 },
        { name: "liveTv", label: "Live TV", glyph: "\u25c9", colour: "#5ec8ff", loading: 0.18, done: 0.42 },
        { name: "movies", label: "Filme", glyph: "\u25b6", colour: "#9b59ff", loading: 0.38, done: 0.64 },
        { name: "series", label: "Seriale", glyph: "\u25a3", colour: "#e31c23", loading: 0.58, done: 0.86 }
    ]
    function tint(c, a) {
        const k = Qt.lighter(c, 1.0)
        return Qt.rgba(k.r, k.g, k.b, a)
    }
    function stateOf(section) {
        return panel.clamped >= section.done ? "done" : panel.clamped >= section.loading ? "loading" : "waiting"
    }
    spacing: 0
    leftPadding: 24
    rightPadding: 24

    Text {
        objectName: "splashStatus"
        width: panel.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: panel.label.toUpperCase()
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.72)
        font.pixelSize: 11
        font.letterSpacing: 2.0
    }
    Item { width: 1; height: 10 }
    Canvas {
        id: wave
        objectName: "bootBar"
        width: panel.width - 48
        height: 14
        property real progress: panel.clamped
        property real seconds: panel.seconds
        onProgressChanged: requestPaint()
        onSecondsChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const W = width, h = height
            ctx.reset()
            const filled = W * Math.max(0.02, Math.min(1, progress))
            ctx.save()
            ctx.beginPath(); ctx.rect(0, 0, filled, h); ctx.clip()
            const m = (0.25 * seconds) % 1
            const g = ctx.createLinearGradient((2 * m - 1) * W, 0, (2 * m + 1) * W, 0)
            g.addColorStop(0, "#f5a623"); g.addColorStop(0.33, "#e88b2a")
            g.addColorStop(0.66, "#e31c23"); g.addColorStop(1, "#9b59ff")
            ctx.beginPath()
            for (let x = 0; x <= W; x += 3) {
                const y = h / 2 + 2.2 * Math.sin(6 * Math.PI * x / W + 2 * Math.PI * progress + 1.2 * seconds)
                if (x === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
            }
            ctx.lineCap = "round"
            ctx.strokeStyle = g
            ctx.globalAlpha = 0.35; ctx.lineWidth = 5; ctx.stroke()
            ctx.globalAlpha = 1; ctx.lineWidth = 1.2; ctx.stroke()
            ctx.restore()
            if (filled > 6) {
                ctx.fillStyle = Qt.rgba(0.96, 0.65, 0.14, 0.28)
                ctx.fillRect(filled - 0.4, 0, 0.8, h)
            }
        }
    }
    Item { width: 1; height: 4 }
    Text {
        objectName: "bootPercent"
        width: panel.width - 48
        horizontalAlignment: Text.AlignRight
        text: Math.round(100 * panel.clamped) + "%"
        textFormat: Text.PlainText
        color: Qt.rgba(0.96, 0.65, 0.14, 0.85)
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 1.0
    }
    Item { width: 1; height: 16 }
    Row {
        id: badges
        width: panel.width - 48
        readonly property real connector: Math.max(0, (width - 4 * 76) / 3)
        Repeater {
            model: panel.sections
            Row {
                required property var modelData
                required property int index
                Item {
                    visible: index > 0
                    width: visible ? badges.connector : 0
                    height: 38
                    Rectangle {
                        readonly property bool lit: panel.clamped >= modelData.loading
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 2
                        radius: 1
                        opacity: lit ? 0.55 + 0.08 * Math.sin(2.5 * panel.seconds) : 1
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: parent.lit ? "#f5a623" : Qt.rgba(1, 1, 1, 0.08) }
                            GradientStop { position: 1; color: parent.lit ? Qt.rgba(0.61, 0.35, 1, 0.7) : Qt.rgba(1, 1, 1, 0.08) }
                        }
                    }
                }
                Column {
                    objectName: "bootSection_" + modelData.name
                    readonly property string state: panel.stateOf(modelData)
                    readonly property real pulse: state === "loading" ? 0.55 + 0.45 * (0.5 + 0.5 * Math.sin(3.2 * panel.seconds)) : 1
                    readonly property real level: state === "waiting" ? 0.28 : state === "loading" ? 0.55 * pulse : 0.95
                    width: 76
                    spacing: 6
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 38
                        height: 38
                        radius: 19
                        color: panel.tint(modelData.colour, 0.22 * parent.level)
                        border.width: parent.state === "done" ? 1.8 : 1.2
                        border.color: panel.tint(modelData.colour, parent.level)
                        Behavior on color { ColorAnimation { duration: 320; easing.type: Easing.OutCubic } }
                        Text {
                            anchors.centerIn: parent
                            text: modelData.glyph
                            color: panel.tint(modelData.colour, parent.parent.level)
                            font.pixelSize: 18
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.35 + 0.5 * parent.level)
                        font.pixelSize: 9
                    }
                }
            }
        }
    }
}
