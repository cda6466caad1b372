import QtQuick

// The home cards' icons, drawn here as rounded line art: "liveTv", "movie", "tvSet", "radio",
// "replay" and "soccerBall".
Canvas {
    id: icon
    property string kind: "liveTv"
    property color color: "white"
    property real size: 36
    width: size
    height: size
    onKindChanged: requestPaint()
    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        const s = size
        ctx.reset()
        ctx.strokeStyle = color
        ctx.fillStyle = color
        ctx.lineWidth = Math.max(1.5, s / 12)
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        function roundRect(x, y, w, h, r) {
            ctx.beginPath()
            ctx.moveTo(x + r, y); ctx.lineTo(x + w - r, y); ctx.arcTo(x + w, y, x + w, y + r, r)
            ctx.lineTo(x + w, y + h - r); ctx.arcTo(x + w, y + h, x + w - r, y + h, r)
            ctx.lineTo(x + r, y + h); ctx.arcTo(x, y + h, x, y + h - r, r)
            ctx.lineTo(x, y + r); ctx.arcTo(x, y, x + r, y, r)
            ctx.closePath()
        }
        if (kind === "liveTv" || kind === "tvSet") {
            roundRect(s * 0.1, s * 0.26, s * 0.8, s * 0.56, s * 0.1); ctx.stroke()
            ctx.beginPath()
            ctx.moveTo(s * 0.36, s * 0.1); ctx.lineTo(s * 0.5, s * 0.24); ctx.lineTo(s * 0.64, s * 0.1)
            ctx.stroke()
            if (kind === "liveTv") {
                ctx.beginPath(); ctx.arc(s * 0.5, s * 0.54, s * 0.09, 0, 2 * Math.PI); ctx.fill()
            } else {
                ctx.beginPath(); ctx.moveTo(s * 0.34, s * 0.92); ctx.lineTo(s * 0.66, s * 0.92); ctx.stroke()
            }
        } else if (kind === "movie") {
            roundRect(s * 0.14, s * 0.14, s * 0.72, s * 0.72, s * 0.1); ctx.stroke()
            ctx.beginPath()
            ctx.moveTo(s * 0.32, s * 0.14); ctx.lineTo(s * 0.32, s * 0.86)
            ctx.moveTo(s * 0.68, s * 0.14); ctx.lineTo(s * 0.68, s * 0.86)
            ctx.moveTo(s * 0.14, s * 0.5); ctx.lineTo(s * 0.86, s * 0.5)
            ctx.stroke()
        } else if (kind === "radio") {
            roundRect(s * 0.1, s * 0.34, s * 0.8, s * 0.52, s * 0.1); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(s * 0.24, s * 0.32); ctx.lineTo(s * 0.74, s * 0.12); ctx.stroke()
            ctx.beginPath(); ctx.arc(s * 0.34, s * 0.6, s * 0.11, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(s * 0.58, s * 0.52); ctx.lineTo(s * 0.76, s * 0.52)
            ctx.moveTo(s * 0.58, s * 0.66); ctx.lineTo(s * 0.76, s * 0.66); ctx.stroke()
        } else if (kind === "replay") {
            ctx.beginPath(); ctx.arc(s * 0.5, s * 0.52, s * 0.34, -Math.PI * 0.75, Math.PI * 0.95); ctx.stroke()
            ctx.beginPath()
            ctx.moveTo(s * 0.12, s * 0.2); ctx.lineTo(s * 0.24, s * 0.32); ctx.lineTo(s * 0.38, s * 0.2)
            ctx.stroke()
            ctx.beginPath(); ctx.moveTo(s * 0.44, s * 0.4); ctx.lineTo(s * 0.62, s * 0.52); ctx.lineTo(s * 0.44, s * 0.64)
            ctx.closePath(); ctx.fill()
        } else if (kind === "soccerBall") {
            ctx.beginPath(); ctx.arc(s * 0.5, s * 0.5, s * 0.38, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath()
            for (let i = 0; i < 5; ++i) {
                const a = -Math.PI / 2 + i * 2 * Math.PI / 5
                const x = s * 0.5 + s * 0.14 * Math.cos(a), y = s * 0.5 + s * 0.14 * Math.sin(a)
                if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
            }
            ctx.closePath(); ctx.fill()
            for (let i = 0; i < 5; ++i) {
                const a = -Math.PI / 2 + i * 2 * Math.PI / 5
                ctx.beginPath()
                ctx.moveTo(s * 0.5 + s * 0.14 * Math.cos(a), s * 0.5 + s * 0.14 * Math.sin(a))
                ctx.lineTo(s * 0.5 + s * 0.38 * Math.cos(a), s * 0.5 + s * 0.38 * Math.sin(a))
                ctx.stroke()
            }
        }
    }
}
