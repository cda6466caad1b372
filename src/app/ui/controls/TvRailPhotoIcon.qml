import QtQuick 2.15
import Tarvio.Ui 1.0

// The picture of a rail tab, `size` square, scaled to fit; `fallbackIcon` (a glyph) when the
// picture cannot be loaded. `spin` turns it once every 5 s; `pulse` (without spin) grows it
// from 0.94 to 1.06 over 2.2 s and starts again. Both flags are read once, at creation.
Item {
  id: icon
  property url asset
  property real size: 24
  property bool spin: false
  property bool pulse: false
  property string fallbackIcon: "●"
  property color fallbackColor: TvTheme.palette.textPrimary
  readonly property bool showsFallback: picture.status === Image.Error || picture.status === Image.Null
  readonly property int motionDuration: _spin ? 5000 : 2200
  readonly property bool moving: motion.running
  property bool _spin: false
  property bool _pulse: false
  property real _t: 0

  width: size
  height: size
  Component.onCompleted: {
    _spin = spin
    _pulse = pulse
    motion.running = _spin || _pulse
  }

  Item {
    id: face
    objectName: "railIconFace"
    anchors.fill: parent
    rotation: icon._spin ? icon._t * 360 : 0
    scale: !icon._spin && icon._pulse ? 0.94 + 0.12 * icon._t : 1
    Image {
      id: picture
      objectName: "railIconPicture"
      anchors.fill: parent
      source: icon.asset
      visible: !icon.showsFallback
      fillMode: Image.PreserveAspectFit
      smooth: true
    }
    Text {
      objectName: "railIconFallback"
      anchors.centerIn: parent
      visible: icon.showsFallback
      text: icon.fallbackIcon
      textFormat: Text.PlainText
      color: icon.fallbackColor
      font.pixelSize: icon.size
    }
  }

  NumberAnimation {
    id: motion
    target: icon
    property: "_t"
    from: 0
    to: 1
    duration: icon.motionDuration
    loops: Animation.Infinite
    easing.type: icon._spin ? Easing.Linear : Easing.InOutQuad
  }
}
