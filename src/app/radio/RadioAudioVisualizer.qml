import QtQuick 2.15
import Tarvio.Ui 1.0
import Tarvio.Radio 1.0

// The radio levels in the chosen mode; the radial and tunnel modes carry the logo badge.
Item {
  id: visualizer
  property int mode: 0
  property int variant: 0
  property var levels: []
  property bool isPlaying: false
  property string logoUrl
  property bool compact: false
  property real drawHeight: compact ? 40 : 56

  implicitHeight: drawHeight
  RadioVizPainter {
    objectName: "radioVizPainter"
    anchors.fill: parent
    mode: visualizer.mode
    variant: visualizer.variant
    levels: visualizer.levels
    playing: visualizer.isPlaying
    accent: TvTheme.palette.primaryRed
  }
  RadioLogoBadge {
    anchors.centerIn: parent
    visible: visualizer.mode === 3 || visualizer.mode === 6
    logoUrl: visualizer.logoUrl
    size: visualizer.compact ? 16 : (visualizer.drawHeight >= 64 ? 28 : 22)
  }
}
