import QtQuick 2.15
import Tarvio.Ui 1.0

// The title and subtitle of a settings row, as plain text.
Column {
  property string title
  property string subtitle
  property color subtitleColor: TvTheme.palette.textSecondary
  anchors.left: parent ? parent.left : undefined
  anchors.leftMargin: 16
  anchors.rightMargin: 16
  anchors.verticalCenter: parent ? parent.verticalCenter : undefined
  Text {
    width: parent.width
    text: parent.title
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 16
    elide: Text.ElideRight
  }
  Text {
    width: parent.width
    visible: text.length > 0
    text: parent.subtitle
    textFormat: Text.PlainText
    color: parent.subtitleColor
    font.pixelSize: 13
    elide: Text.ElideRight
  }
}
