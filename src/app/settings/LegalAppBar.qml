import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// The legal pages' app bar: a back arrow (`backCallback`) and the title in at most two lines.
Item {
  id: bar
  property string title
  property var backCallback: null
  height: 64
  ToolButton {
    id: arrow
    objectName: "appBarBack"
    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
    focusPolicy: Qt.NoFocus
    contentItem: Text {
      text: "←"
      font.pixelSize: 24
      color: TvTheme.palette.textPrimary
      horizontalAlignment: Text.AlignHCenter
      verticalAlignment: Text.AlignVCenter
    }
    onClicked: if (typeof bar.backCallback === "function") bar.backCallback.call(null)
  }
  Text {
    objectName: "appBarTitle"
    anchors { left: arrow.right; leftMargin: 12; right: parent.right; rightMargin: 16
              verticalCenter: parent.verticalCenter }
    text: bar.title
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
    color: TvTheme.palette.textPrimary
    font.pixelSize: 22; font.bold: true
  }
}
