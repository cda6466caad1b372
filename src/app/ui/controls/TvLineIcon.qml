import QtQuick 2.15

// The line icons of the controls and the side rail, drawn here as paths on a 24-unit grid:
// "search", "refresh", "backspace", "close", "home", "live_tv", "movie", "tv", "sports_soccer",
// "radio", "replay", "download_for_offline", "alt_route", "settings", "memory", "system_update",
// "person", "logout", "grid_view", "view_list", "play", "pause", "play_circle", "delete",
// "folder" and "cloud_download". `filled` (the selected form) also fills the
// icon's body softly.
Item {
  id: icon
  property string kind: "search"
  property color color: "white"
  property real size: 20
  property bool filled: false
  // Whether `kind` is one this control draws (an unknown one draws nothing).
  readonly property bool known: _bodies.hasOwnProperty(kind) || _lines.hasOwnProperty(kind)
  implicitWidth: size
  implicitHeight: size
  onKindChanged: canvas.requestPaint()
  onColorChanged: canvas.requestPaint()
  onSizeChanged: canvas.requestPaint()
  onFilledChanged: canvas.requestPaint()

  // The closed outline of each icon that has a body (filled in the selected form)...
  readonly property var _bodies: ({
    "home": (c) => { c.moveTo(5.5, 10); c.lineTo(12, 4.5); c.lineTo(18.5, 10); c.lineTo(18.5, 20)
                     c.lineTo(5.5, 20); c.closePath() },
    "live_tv": (c) => { c.roundedRect(2.5, 7, 19, 13, 2, 2) },
    "movie": (c) => { c.roundedRect(3, 4, 18, 16, 1.5, 1.5) },
    "tv": (c) => { c.roundedRect(2.5, 4.5, 19, 13, 2, 2) },
    "sports_soccer": (c) => { c.ellipse(3, 3, 18, 18) },
    "radio": (c) => { c.roundedRect(3, 8, 18, 12.5, 2, 2) },
    "download_for_offline": (c) => { c.ellipse(3, 3, 18, 18) },
    "settings": (c) => { icon._gear(c) },
    "memory": (c) => { c.roundedRect(6, 6, 12, 12, 1.5, 1.5) },
    "system_update": (c) => { c.roundedRect(6.5, 2.5, 11, 19, 2, 2) },
    "person": (c) => { c.ellipse(8, 4, 8, 8); c.moveTo(4.5, 20.5); c.bezierCurveTo(4.5, 14.5, 19.5, 14.5, 19.5, 20.5)
                       c.closePath() },
    "backspace": (c) => { c.moveTo(2, 12); c.lineTo(7.7, 5.3); c.lineTo(22, 5.3); c.lineTo(22, 18.7)
                          c.lineTo(7.7, 18.7); c.closePath() },
    "play": (c) => { c.moveTo(8, 5); c.lineTo(19, 12); c.lineTo(8, 19); c.closePath() },
    "play_circle": (c) => { c.ellipse(3, 3, 18, 18) },
    "delete": (c) => { c.moveTo(6.5, 7); c.lineTo(7.5, 20.5); c.lineTo(16.5, 20.5); c.lineTo(17.5, 7); c.closePath() },
    "folder": (c) => { c.moveTo(3, 6); c.lineTo(9, 6); c.lineTo(11, 8); c.lineTo(21, 8); c.lineTo(21, 19)
                       c.lineTo(3, 19); c.closePath() }
  })
  // ...and the strokes drawn over it (or alone).
  readonly property var _lines: ({
    "search": (c) => { c.moveTo(16.8, 10.1); c.arc(10.1, 10.1, 6.7, 0, 2 * Math.PI); c.moveTo(14.9, 14.9)
                       c.lineTo(21.1, 21.1) },
    "refresh": (c) => { icon._arrowArc(c, 12, 12, 7.7, -Math.PI * 0.35, Math.PI * 1.45) },
    "grid_view": (c) => { for (const x of [4, 13.5]) for (const y of [4, 13.5]) c.rect(x, y, 6.5, 6.5) },
    "view_list": (c) => { for (const y of [6, 12, 18]) { c.rect(3.5, y - 1.5, 3, 3); c.moveTo(9.5, y); c.lineTo(20.5, y) } },
    "backspace": (c) => { c.moveTo(11.5, 8.6); c.lineTo(17.8, 15.4); c.moveTo(17.8, 8.6); c.lineTo(11.5, 15.4) },
    "close": (c) => { c.moveTo(5.8, 5.8); c.lineTo(18.2, 18.2); c.moveTo(18.2, 5.8); c.lineTo(5.8, 18.2) },
    "home": (c) => { c.moveTo(3, 12); c.lineTo(12, 4); c.lineTo(21, 12); c.moveTo(10, 20); c.lineTo(10, 14.5)
                     c.lineTo(14, 14.5); c.lineTo(14, 20) },
    "live_tv": (c) => { c.moveTo(8, 2.5); c.lineTo(12, 6.5); c.lineTo(16, 2.5); c.moveTo(10, 10.5); c.lineTo(15, 13.5)
                        c.lineTo(10, 16.5); c.closePath() },
    "movie": (c) => { c.moveTo(7.5, 4); c.lineTo(7.5, 20); c.moveTo(16.5, 4); c.lineTo(16.5, 20)
                      for (const y of [8, 12, 16]) { c.moveTo(3, y); c.lineTo(7.5, y); c.moveTo(16.5, y); c.lineTo(21, y) } },
    "tv": (c) => { c.moveTo(8, 21); c.lineTo(16, 21) },
    "sports_soccer": (c) => { icon._polygon(c, 12, 12, 3.6, 5)
                              for (let i = 0; i < 5; ++i) {
                                const a = -Math.PI / 2 + 2 * Math.PI * i / 5
                                c.moveTo(12 + 3.6 * Math.cos(a), 12 + 3.6 * Math.sin(a))
                                c.lineTo(12 + 9 * Math.cos(a), 12 + 9 * Math.sin(a))
                              } },
    "radio": (c) => { c.moveTo(6, 8); c.lineTo(17.5, 3.5); c.moveTo(11, 14.2); c.arc(8.5, 14.2, 2.5, 0, 2 * Math.PI)
                      c.moveTo(14, 12); c.lineTo(18, 12); c.moveTo(14, 16); c.lineTo(18, 16) },
    "replay": (c) => { icon._arrowArc(c, 12, 13, 7.5, -Math.PI * 0.5, Math.PI * 1.1, true); c.moveTo(10.5, 10.5)
                       c.lineTo(14.5, 13); c.lineTo(10.5, 15.5); c.closePath() },
    "download_for_offline": (c) => { c.moveTo(12, 7); c.lineTo(12, 14.5); c.moveTo(8.5, 11); c.lineTo(12, 14.5)
                                     c.lineTo(15.5, 11); c.moveTo(8, 17.5); c.lineTo(16, 17.5) },
    "alt_route": (c) => { c.moveTo(12, 21); c.lineTo(12, 12); c.lineTo(6, 5); c.moveTo(12, 12); c.lineTo(18, 5)
                          c.moveTo(6, 9.5); c.lineTo(6, 5); c.lineTo(10.5, 5); c.moveTo(13.5, 5); c.lineTo(18, 5)
                          c.lineTo(18, 9.5) },
    "settings": (c) => { c.moveTo(15, 12); c.arc(12, 12, 3, 0, 2 * Math.PI) },
    "memory": (c) => { c.rect(9.5, 9.5, 5, 5)
                       for (const p of [9, 12, 15]) {
                         c.moveTo(p, 3); c.lineTo(p, 6); c.moveTo(p, 18); c.lineTo(p, 21)
                         c.moveTo(3, p); c.lineTo(6, p); c.moveTo(18, p); c.lineTo(21, p)
                       } },
    "system_update": (c) => { c.moveTo(12, 7); c.lineTo(12, 15); c.moveTo(9, 12); c.lineTo(12, 15); c.lineTo(15, 12)
                              c.moveTo(10.5, 18.5); c.lineTo(13.5, 18.5) },
    "pause": (c) => { c.moveTo(9, 5.5); c.lineTo(9, 18.5); c.moveTo(15, 5.5); c.lineTo(15, 18.5) },
    "play_circle": (c) => { c.moveTo(10, 8.5); c.lineTo(15.5, 12); c.lineTo(10, 15.5); c.closePath() },
    "delete": (c) => { c.moveTo(4, 7); c.lineTo(20, 7); c.moveTo(9.5, 7); c.lineTo(9.5, 4); c.lineTo(14.5, 4)
                       c.lineTo(14.5, 7); c.moveTo(10.5, 10.5); c.lineTo(10.5, 17); c.moveTo(13.5, 10.5)
                       c.lineTo(13.5, 17) },
    "cloud_download": (c) => { c.moveTo(9, 18.5); c.lineTo(7, 18.5); c.arc(7, 14, 4.5, Math.PI * 0.5, Math.PI * 1.45)
                               c.arc(12.5, 10, 5.5, Math.PI * 1.1, Math.PI * 1.9); c.arc(17.5, 14, 4.5, Math.PI * 1.6, Math.PI * 0.5)
                               c.lineTo(15, 18.5); c.moveTo(12, 11.5); c.lineTo(12, 20); c.moveTo(9.5, 17.5); c.lineTo(12, 20)
                               c.lineTo(14.5, 17.5) },
    "logout": (c) => { c.moveTo(10, 3.5); c.lineTo(4.5, 3.5); c.lineTo(4.5, 20.5); c.lineTo(10, 20.5)
                       c.moveTo(9.5, 12); c.lineTo(20.5, 12); c.moveTo(16.5, 8); c.lineTo(20.5, 12); c.lineTo(16.5, 16) }
  })

  function _polygon(c, x, y, r, n) {
    for (let i = 0; i <= n; ++i) {
      const a = -Math.PI / 2 + 2 * Math.PI * i / n
      if (i === 0) c.moveTo(x + r * Math.cos(a), y + r * Math.sin(a))
      else c.lineTo(x + r * Math.cos(a), y + r * Math.sin(a))
    }
  }
  // Eight flat teeth round a ring.
  function _gear(c) {
    for (let i = 0; i < 16; ++i) {
      const a0 = 2 * Math.PI * i / 16, a1 = 2 * Math.PI * (i + 1) / 16
      const r = i % 2 === 0 ? 9.5 : 7
      if (i === 0) c.moveTo(12 + r * Math.cos(a0), 12 + r * Math.sin(a0))
      else c.lineTo(12 + r * Math.cos(a0), 12 + r * Math.sin(a0))
      c.lineTo(12 + r * Math.cos(a1), 12 + r * Math.sin(a1))
    }
    c.closePath()
  }
  // An arc with an arrow head at its start (`back`: the head points against the arc).
  function _arrowArc(c, x, y, r, from, to, back) {
    c.moveTo(x + r * Math.cos(from), y + r * Math.sin(from))
    c.arc(x, y, r, from, to, false)
    const tx = x + r * Math.cos(from), ty = y + r * Math.sin(from)
    const tangent = from + (back ? -Math.PI / 2 : Math.PI / 2)
    const dx = Math.cos(tangent), dy = Math.sin(tangent)
    c.moveTo(tx + 4 * (dx * Math.cos(2.5) - dy * Math.sin(2.5)), ty + 4 * (dx * Math.sin(2.5) + dy * Math.cos(2.5)))
    c.lineTo(tx, ty)
    c.lineTo(tx + 4 * (dx * Math.cos(-2.5) - dy * Math.sin(-2.5)), ty + 4 * (dx * Math.sin(-2.5) + dy * Math.cos(-2.5)))
  }

  // Always the icon's own size, however large the item is made.
  Canvas {
    id: canvas
    anchors.centerIn: parent
    width: icon.size
    height: icon.size
    onPaint: {
      const ctx = getContext("2d")
      const unit = icon.size / 24
      ctx.reset()
      if (unit <= 0) return
      ctx.scale(unit, unit)
      ctx.strokeStyle = icon.color
      ctx.fillStyle = icon.color
      ctx.lineWidth = Math.max(1.5, icon.size / 10) / unit
      ctx.lineCap = "round"
      ctx.lineJoin = "round"
      const body = icon._bodies[icon.kind]
      if (body) {
        ctx.beginPath()
        body(ctx)
        if (icon.filled) {
          ctx.globalAlpha = 0.35
          ctx.fill()
          ctx.globalAlpha = 1
        }
        ctx.stroke()
      }
      const lines = icon._lines[icon.kind]
      if (lines) {
        ctx.beginPath()
        lines(ctx)
        ctx.stroke()
      }
    }
  }
}
