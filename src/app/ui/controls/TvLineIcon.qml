import QtQuick 2.15

// The controls' line icons, drawn here: "search" (magnifier), "refresh", "backspace" (outline)
// and "close".
Item {
  id: icon
  property string kind: "search"
  property color color: "white"
  property real size: 20
  implicitWidth: size
  implicitHeight: size
  onKindChanged: canvas.requestPaint()
  onColorChanged: canvas.requestPaint()
  onSizeChanged: canvas.requestPaint()

  // Always the icon's own size, however large the item is made.
  Canvas {
    id: canvas
    anchors.centerIn: parent
    width: icon.size
    height: icon.size
    onPaint: {
      const ctx = getContext("2d")
      const s = icon.size
      ctx.reset()
      ctx.strokeStyle = icon.color
      ctx.fillStyle = icon.color
      ctx.lineWidth = Math.max(1.5, s / 10)
      ctx.lineCap = "round"
      ctx.lineJoin = "round"
      ctx.beginPath()
      if (kind === "search") {
        ctx.arc(s * 0.42, s * 0.42, s * 0.28, 0, 2 * Math.PI)
        ctx.moveTo(s * 0.62, s * 0.62)
        ctx.lineTo(s * 0.88, s * 0.88)
      } else if (kind === "refresh") {
        ctx.arc(s / 2, s / 2, s * 0.32, -Math.PI * 0.35, Math.PI * 1.45)
        ctx.stroke()
        ctx.beginPath()
        const tipX = s / 2 + s * 0.32 * Math.cos(-Math.PI * 0.35)
        const tipY = s / 2 + s * 0.32 * Math.sin(-Math.PI * 0.35)
        ctx.moveTo(tipX - s * 0.2, tipY - s * 0.04)
        ctx.lineTo(tipX + s * 0.02, tipY + s * 0.02)
        ctx.lineTo(tipX + s * 0.02, tipY - s * 0.22)
      } else if (kind === "backspace") {
        ctx.moveTo(s * 0.08, s * 0.5)
        ctx.lineTo(s * 0.32, s * 0.22)
        ctx.lineTo(s * 0.92, s * 0.22)
        ctx.lineTo(s * 0.92, s * 0.78)
        ctx.lineTo(s * 0.32, s * 0.78)
        ctx.closePath()
        ctx.moveTo(s * 0.48, s * 0.36)
        ctx.lineTo(s * 0.74, s * 0.64)
        ctx.moveTo(s * 0.74, s * 0.36)
        ctx.lineTo(s * 0.48, s * 0.64)
      } else if (kind === "close") {
        ctx.moveTo(s * 0.24, s * 0.24)
        ctx.lineTo(s * 0.76, s * 0.76)
        ctx.moveTo(s * 0.76, s * 0.24)
        ctx.lineTo(s * 0.24, s * 0.76)
      }
      ctx.stroke()
    }
  }
}
