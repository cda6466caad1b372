import QtQuick 2.15
import Tarvio.Ui 1.0

// One choice of the settings card: a rounded label, filled while selected; OK and clicks run
// `tapCallback`. `leftBoundary`: Left at the start of its row goes to the side rail.
TvFocusable {
  id: chip
  property string label
  property bool selected: false
  property var tapCallback: null

  implicitWidth: text.implicitWidth + 28
  implicitHeight: 34
  playNavSound: false
  playSpatialSound: false
  subtleRing: true
  subtleRadius: 17
  ensureVisibleOnFocus: true
  onPressed: if (typeof tapCallback === "function") tapCallback.call(null)

  Rectangle {
    anchors.fill: parent
    radius: height / 2
    color: chip.selected ? TvTheme.palette.primaryRed : TvTheme.palette.surfaceCard
    border.width: 1
    border.color: chip.selected ? TvTheme.palette.primaryRed : TvTheme.palette.divider
  }
  Text {
    id: text
    anchors.centerIn: parent
    text: chip.label
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 14
    font.bold: chip.selected
  }
}
