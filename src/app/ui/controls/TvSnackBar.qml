import QtQuick 2.15
import Tarvio.Ui 1.0

// Draws a SnackBar's message while it is shown: a rounded card with plain text, laid out by the
// screen (usually centred at its bottom). Never takes focus.
Rectangle {
  id: snack
  property SnackBar bar
  readonly property bool shown: bar !== null && bar.shown

  visible: shown
  activeFocusOnTab: false
  implicitWidth: Math.min(label.implicitWidth + 40, 720)
  implicitHeight: Math.max(44, label.implicitHeight + 20)
  radius: 10
  color: TvTheme.palette.surfaceCard
  border.color: TvTheme.palette.textSecondary
  border.width: 1

  Text {
    id: label
    objectName: "snackText"
    anchors.fill: parent
    anchors.margins: 10
    text: snack.bar ? snack.bar.text : ""
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: TvTheme.palette.textPrimary
    font.pixelSize: 16
  }
}
