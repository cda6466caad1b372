import QtQuick 2.15
import Tarvio.Ui 1.0

// The indeterminate bar of the backend controls while something loads: a segment sweeping the
// track. Shown and running only while `running`.
Rectangle {
  id: bar
  property bool running: false

  height: 4
  radius: 2
  clip: true
  visible: running
  color: TvTheme.palette.surfaceCard
  Rectangle {
    width: bar.width / 3
    height: bar.height
    radius: 2
    color: TvTheme.palette.primaryRed
    NumberAnimation on x {
      from: -bar.width / 3
      to: bar.width
      duration: 1200
      loops: Animation.Infinite
      running: bar.running
    }
  }
}
