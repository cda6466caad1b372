import QtQuick 2.15
import Tarvio.Ui 1.0

// An outlined button of the backend controls: a line icon and a text; OK and clicks press it.
// Disabled, it leaves the traversal.
TvFocusable {
  id: button
  property string text
  // A kind of TvLineIcon.
  property string iconKind: "refresh"

  width: row.implicitWidth + 32
  height: 44
  playNavSound: false
  playSpatialSound: false
  skipTraversal: !enabled

  Rectangle {
    anchors.fill: parent
    radius: 10
    color: "transparent"
    border.width: 1
    border.color: button.enabled ? TvTheme.palette.textSecondary : TvTheme.palette.divider
  }
  Row {
    id: row
    anchors.centerIn: parent
    spacing: 8
    TvLineIcon {
      anchors.verticalCenter: parent.verticalCenter
      kind: button.iconKind
      size: 18
      color: TvTheme.palette.textPrimary
    }
    Text {
      anchors.verticalCenter: parent.verticalCenter
      text: button.text
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 14
    }
  }
}
